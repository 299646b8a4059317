#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {
class Component;
}

namespace Tarnwick::Runtime {

class IRagdoll;

// Declared for a camera that watches the body after death; nothing implements or calls it yet.
class IDeathCamera {
public:
    virtual ~IDeathCamera() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IDeathCamera>& type);

    virtual void Initialize(engine::Component* mono, IRagdoll* ragdollCallbacks) = 0;
    virtual void StartProcessing() = 0;
    virtual void StopProcessing() = 0;
};

}  // namespace Tarnwick::Runtime
