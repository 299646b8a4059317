#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {
class Camera;
}

namespace Tarnwick::Runtime {

class IController;
class IRoutineCallbacks;

// The camera's field-of-view reaction to sprinting, driven by the third-person camera.
class ICameraFOV {
public:
    virtual ~ICameraFOV() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<ICameraFOV>& type);

    // Stores the camera to widen, the controller to watch and the host of its routines.
    virtual void Initialize(engine::Camera* camera, IController* controller,
                            IRoutineCallbacks* routineCallbacks) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

}  // namespace Tarnwick::Runtime
