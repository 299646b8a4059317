#include "game/camera/CameraTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/CameraAvoidObstacles.h"
#include "game/camera/ShakeCamera.h"

using Tarnwick::Runtime::ShakeCamera;

namespace {

void RegisterShakeCamera(engine::TypeRegistry& registry) {
    using Target = ShakeCamera::ShakeEvent::Target;
    using Props = ShakeCamera::ShakeProperties;
    registry.AddEnum<Target>("ShakeCamera.ShakeEvent.Target", {{"None", Target::None},
                                                               {"Position", Target::Position},
                                                               {"Rotation", Target::Rotation},
                                                               {"Both", Target::Both}});
    registry.AddRecord<Props>("ShakeCamera.ShakeProperties")
        .Field("target", &Props::target)
        .Field("amplitude", &Props::amplitude)
        .Field("frequency", &Props::frequency)
        .Field("duration", &Props::duration)
        .Field("blendOverLifetime", &Props::blendOverLifetime);

    registry.Add<ShakeCamera>("ShakeCamera")
        .Method("AddShakeEvent",
                static_cast<void (ShakeCamera::*)(const Props&)>(&ShakeCamera::AddShakeEvent))
        .Method("AddDamageShake", &ShakeCamera::AddDamageShake)
        .Method("AddEarthquakeShake", &ShakeCamera::AddEarthquakeShake)
        .Method("AddHitShake", &ShakeCamera::AddHitShake)
        .Method("AddExplosionShake",
                static_cast<void (ShakeCamera::*)()>(&ShakeCamera::AddExplosionShake));
}

void RegisterCameraAvoidObstacles(engine::TypeRegistry& registry) {
    registry.Add<CameraAvoidObstacles>("CameraAvoidObstacles")
        .Field("m_TargetLength", &CameraAvoidObstacles::m_TargetLength)
        .Field("SpeedDamp", &CameraAvoidObstacles::SpeedDamp)
        .Field("CollisionRadius", &CameraAvoidObstacles::CollisionRadius)
        .Field("CollisionMask", &CameraAvoidObstacles::CollisionMask);
}

}  // namespace

void RegisterCameraTypes(engine::TypeRegistry& registry) {
    RegisterShakeCamera(registry);
    RegisterCameraAvoidObstacles(registry);
}
