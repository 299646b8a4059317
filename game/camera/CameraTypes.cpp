#include "game/camera/CameraTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/CameraAvoidObstacles.h"
#include "game/camera/CameraFOVSystem.h"
#include "game/camera/ShakeCamera.h"
#include "game/camera/TPCamera.h"

// Each type describes itself next to its class; this is the list of what the camera module
// offers scene files, probes and the inspector.
void RegisterCameraTypes(engine::TypeRegistry& registry) {
    using namespace Tarnwick::Runtime;
    registry.AddRecord<CameraFOVSystem::Settings>("CameraFOVSystem");
    registry.Add<TPCamera>("TPCamera");
    registry.AddEnum<ShakeCamera::ShakeEvent::Target>("ShakeCamera.ShakeEvent.Target");
    registry.AddRecord<ShakeCamera::ShakeProperties>("ShakeCamera.ShakeProperties");
    registry.AddRecord<ShakeCamera::ShakeEvent>("ShakeCamera.ShakeEvent");
    registry.Add<ShakeCamera>("ShakeCamera");
    registry.Add<CameraAvoidObstacles>("CameraAvoidObstacles");
}
