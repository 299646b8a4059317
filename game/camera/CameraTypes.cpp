#include "game/camera/CameraTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/CameraAvoidObstacles.h"
#include "game/camera/ShakeCamera.h"
#include "game/camera/TPCamera.h"
#include "game/character/TPController.h"

using engine::Ref;
using engine::Transform;
using Tarnwick::Runtime::CameraFOVSystem;
using Tarnwick::Runtime::ShakeCamera;
using Tarnwick::Runtime::TPCamera;
using Tarnwick::Runtime::TPController;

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

// The sprint field of view's settings, as fields of the camera that owns it.
template <float CameraFOVSystem::*Setting>
void FovField(engine::TypeBuilder<TPCamera>& type, const char* name, float defaultValue) {
    type.Accessor<float>(
            name,
            [](const TPCamera& camera) {
                const CameraFOVSystem* fov = camera.GetCameraFOVSystem();
                return fov != nullptr ? fov->*Setting : 0.0f;
            },
            [](TPCamera& camera, float value) {
                if (CameraFOVSystem* fov = camera.GetCameraFOVSystem())
                    fov->*Setting = value;
            })
        .Default(defaultValue);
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
    // The orbit camera is registered here, where its private settings are reachable.
    auto type = registry.Add<TPCamera>("TPCamera");
    type.Implements("IRoutineCallbacks");
    type.Accessor<Ref<TPController>>(
        "targetController",
        [](const TPCamera& camera) { return Ref<TPController>(camera.GetTargetController()); },
        [](TPCamera& camera, Ref<TPController> value) { camera.SetTargetController(value.Get()); });
    type.Field("smoothCameraRotation", &TPCamera::smoothCameraRotation)
        .Field("cullingLayer", &TPCamera::cullingLayer)
        .Field("cullingSmooth", &TPCamera::cullingSmooth)
        .Field("rightOffset", &TPCamera::rightOffset)
        .Field("defaultDistance", &TPCamera::defaultDistance)
        .Field("minDistance", &TPCamera::minDistance)
        .Field("maxDistance", &TPCamera::maxDistance)
        .Field("height", &TPCamera::height)
        .Field("followSpeed", &TPCamera::followSpeed)
        .Field("xMouseSensitivity", &TPCamera::xMouseSensitivity)
        .Field("yMouseSensitivity", &TPCamera::yMouseSensitivity)
        .Field("yMinLimit", &TPCamera::yMinLimit)
        .Field("yMaxLimit", &TPCamera::yMaxLimit)
        .Field("useScroll", &TPCamera::useScroll)
        .Field("scrollSensitivity", &TPCamera::scrollSensitivity);
    FovField<&CameraFOVSystem::increaseValue>(type, "increaseValue", 70.0f);
    FovField<&CameraFOVSystem::defaultValue>(type, "defaultValue", 60.0f);
    FovField<&CameraFOVSystem::increaseSpeed>(type, "increaseSpeed", 5.0f);
    FovField<&CameraFOVSystem::decreaseSpeed>(type, "decreaseSpeed", 5.0f);

    // Working state, for probes and the inspector.
    type.Field("lockCamera", &TPCamera::lockCamera)
        .Field("distance", &TPCamera::distance)
        .Field("cullingDistance", &TPCamera::cullingDistance)
        .Field("currentHeight", &TPCamera::currentHeight)
        .Field("cullingHeight", &TPCamera::cullingHeight)
        .Field("mouseX", &TPCamera::mouseX)
        .Field("mouseY", &TPCamera::mouseY)
        .Field("currentTargetPos", &TPCamera::currentTargetPos)
        .Field("currentPos", &TPCamera::currentPos)
        .Field("desiredPos", &TPCamera::desiredPos);

    type.Method("UpdateTarget",
                [](TPCamera& camera, Ref<Transform> target) { camera.UpdateTarget(target.Get()); })
        .Method("SetMainTarget",
                [](TPCamera& camera, Ref<Transform> target) { camera.SetMainTarget(target.Get()); })
        .Method("RotateCamera", &TPCamera::RotateCamera)
        .Method("LockCamera", [](TPCamera& camera, bool value) { camera.LockCamera(value); })
        .Method("DirectionRelativeController", &TPCamera::DirectionRelativeController)
        .Method("StopAll", &TPCamera::StopAll);
    RegisterShakeCamera(registry);
    RegisterCameraAvoidObstacles(registry);
}
