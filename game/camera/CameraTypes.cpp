#include "game/camera/CameraTypes.h"

#include <vector>

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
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

// A field that probes and the inspector read but nothing writes: references to what the component
// finds or makes itself. A scene file naming one gets a fault; a copy of the object (Instantiate)
// keeps its own, so two cameras never share one pivot.
template <class V, class T, class Get>
void ReadOnly(engine::TypeBuilder<T>& type, const char* name, Get get) {
    type.template Accessor<V>(name, get, [](T&, V) {});
    type.Info().fields.back().set = [](void*, const engine::FieldValue&) { return false; };
}

// The sprint field of view's four settings, edited per scene inside the camera's settings as
// "cameraFOVSystem": {"increaseValue": 75, ...}. The system itself is a plain object the camera
// owns; this record only carries its numbers.
struct CameraFOVSettings {
    float increaseValue = 70.0f;  // degrees while sprinting
    float defaultValue = 60.0f;   // degrees otherwise
    float increaseSpeed = 5.0f;   // glide rates, per second
    float decreaseSpeed = 5.0f;
};

CameraFOVSettings SettingsOf(const CameraFOVSystem& fov) {
    return {fov.increaseValue, fov.defaultValue, fov.increaseSpeed, fov.decreaseSpeed};
}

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

    using Event = ShakeCamera::ShakeEvent;
    registry.AddRecord<Event>("ShakeCamera.ShakeEvent")
        .Field("noise", &Event::GetNoise, &Event::SetNoise)
        .Field("duration", &Event::GetDuration, &Event::SetDuration)
        .Field("timeRemaining", &Event::GetTimeRemaining, &Event::SetTimeRemaining)
        .Field("data", &Event::GetData, &Event::SetData)
        .Field("noiseOffset", &Event::GetNoiseOffset, &Event::SetNoiseOffset);

    registry.Add<ShakeCamera>("ShakeCamera")
        .Accessor<std::vector<Event>>(
            "shakeEvents", [](const ShakeCamera& shake) { return shake.GetShakeEvents(); },
            [](ShakeCamera& shake, std::vector<Event> list) {
                shake.SetShakeEvents(std::move(list));
            })
        .Default(engine::FieldValue(engine::ListValue{}))
        .Method("AddShakeEvent",
                static_cast<void (ShakeCamera::*)(const Props&)>(&ShakeCamera::AddShakeEvent))
        .Method("AddDamageShake", &ShakeCamera::AddDamageShake)
        .Method("AddEarthquakeShake", &ShakeCamera::AddEarthquakeShake)
        .Method("AddHitShake", &ShakeCamera::AddHitShake)
        .Method("AddExplosionShake",
                static_cast<void (ShakeCamera::*)()>(&ShakeCamera::AddExplosionShake));
}

void RegisterCameraAvoidObstacles(engine::TypeRegistry& registry) {
    auto boom = registry.Add<CameraAvoidObstacles>("CameraAvoidObstacles");
    boom.Field("m_TargetLength", &CameraAvoidObstacles::m_TargetLength)
        .Field("SpeedDamp", &CameraAvoidObstacles::SpeedDamp)
        .Field("CollisionRadius", &CameraAvoidObstacles::CollisionRadius)
        .Field("CollisionMask", &CameraAvoidObstacles::CollisionMask);
    // Fixed, and looked up again every frame: shown, not set.
    ReadOnly<float>(boom, "CameraViewportExtentsMultipllier", [](const CameraAvoidObstacles&) {
        return CameraAvoidObstacles::CameraViewportExtentsMultipllier;
    });
    ReadOnly<Ref<Transform>>(boom, "m_CollisionSocket", [](const CameraAvoidObstacles& b) {
        return Ref<Transform>(b.GetCollisionSocket());
    });
    ReadOnly<Ref<engine::Camera>>(boom, "m_Camera", [](const CameraAvoidObstacles& b) {
        return Ref<engine::Camera>(b.GetCamera());
    });
}

// A ray as a value, so that ScreenPointToRay can answer probes and scenarios.
void RegisterRay(engine::TypeRegistry& registry) {
    if (registry.Find<engine::Ray>() != nullptr)
        return;
    registry.AddRecord<engine::Ray>("Ray")
        .Field("origin", &engine::Ray::origin)
        .Field("direction", &engine::Ray::direction);
}

}  // namespace

void RegisterCameraTypes(engine::TypeRegistry& registry) {
    RegisterRay(registry);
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
    // What a camera's own system starts with.
    const CameraFOVSettings fovDefaults = SettingsOf(CameraFOVSystem{});
    registry.AddRecord<CameraFOVSettings>("CameraFOVSystem")
        .Field("increaseValue", &CameraFOVSettings::increaseValue)
        .Field("defaultValue", &CameraFOVSettings::defaultValue)
        .Field("increaseSpeed", &CameraFOVSettings::increaseSpeed)
        .Field("decreaseSpeed", &CameraFOVSettings::decreaseSpeed);
    type.Accessor<CameraFOVSettings>(
            "cameraFOVSystem",
            [](const TPCamera& camera) {
                const CameraFOVSystem* fov = camera.GetCameraFOVSystem();
                return fov != nullptr ? SettingsOf(*fov) : CameraFOVSettings{};
            },
            [](TPCamera& camera, CameraFOVSettings settings) {
                if (CameraFOVSystem* fov = camera.GetCameraFOVSystem()) {
                    fov->increaseValue = settings.increaseValue;
                    fov->defaultValue = settings.defaultValue;
                    fov->increaseSpeed = settings.increaseSpeed;
                    fov->decreaseSpeed = settings.decreaseSpeed;
                }
            })
        .Default(engine::RecordToValue(registry, typeid(CameraFOVSettings), &fovDefaults));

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
        .Field("desiredPos", &TPCamera::desiredPos)
        .Field("checkHeightRadius", &TPCamera::checkHeightRadius)
        .Field("clipPlaneMargin", &TPCamera::clipPlaneMargin)
        .Field("forward", &TPCamera::forward)
        .Field("xMinLimit", &TPCamera::xMinLimit)
        .Field("xMaxLimit", &TPCamera::xMaxLimit)
        .Field("cullingMinDist", &TPCamera::cullingMinDist);
    ReadOnly<Ref<engine::Camera>>(type, "_camera", [](const TPCamera& camera) {
        return Ref<engine::Camera>(camera.GetCamera());
    });
    ReadOnly<Ref<Transform>>(type, "controllerTransform", [](const TPCamera& camera) {
        return Ref<Transform>(camera.GetControllerTransform());
    });
    ReadOnly<Ref<Transform>>(type, "targetLookAt", [](const TPCamera& camera) {
        return Ref<Transform>(camera.GetTargetLookAt());
    });

    type.Method("UpdateTarget",
                [](TPCamera& camera, Ref<Transform> target) { camera.UpdateTarget(target.Get()); })
        .Method("SetMainTarget",
                [](TPCamera& camera, Ref<Transform> target) { camera.SetMainTarget(target.Get()); })
        .Method("RotateCamera", &TPCamera::RotateCamera)
        .Method("LockCamera", [](TPCamera& camera, bool value) { camera.LockCamera(value); })
        .Method("DirectionRelativeController", &TPCamera::DirectionRelativeController)
        .Method("ScreenPointToRay", &TPCamera::ScreenPointToRay)
        .Method("StopAll", &TPCamera::StopAll);
    RegisterShakeCamera(registry);
    RegisterCameraAvoidObstacles(registry);
    // The damped movement's state, private to the boom.
    registry.Extend<CameraAvoidObstacles>().Field("m_socketVelocity",
                                                  &CameraAvoidObstacles::m_socketVelocity);
}
