#include "game/camera/CameraFOVSystem.h"

#include "engine/scenefile/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/utility/TarnwickMathf.h"

namespace Tarnwick::Runtime {

void CameraFOVSystem::Settings::Describe(engine::TypeBuilder<Settings>& type) {
    type.Setting("increaseValue", &Settings::increaseValue).Unit("deg").Range(1, 179);
    type.Setting("defaultValue", &Settings::defaultValue).Unit("deg").Range(1, 179);
    type.Setting("increaseSpeed", &Settings::increaseSpeed).Unit("1/s").Min(0);
    type.Setting("decreaseSpeed", &Settings::decreaseSpeed).Unit("1/s").Min(0);
}

namespace {
// A glide ends when the field of view is this close to its target, in degrees.
constexpr float ARRIVAL_TOLERANCE = 0.03f;
}  // namespace

CameraFOVSystem::~CameraFOVSystem() {
    // The routine refers to this object: it must not outlive it on the host.
    if (processing.Valid()) {
        if (IRoutineCallbacks* host = routineCallbacks.Get())
            host->Stop(processing);
    }
}

void CameraFOVSystem::Initialize(engine::Camera* camera, IController* controller,
                                 IRoutineCallbacks* routineCallbacks) {
    this->camera = camera;
    this->controller = controller;
    this->routineCallbacks = routineCallbacks;
}

void CameraFOVSystem::Update() {
    IController* sprinter = controller.Get();
    if (sprinter == nullptr)
        return;
    const bool sprinting = sprinter->IsSprinting();
    if (sprinting && state) {
        Start();
    } else if (!sprinting && !state) {
        Stop();
    }
}

void CameraFOVSystem::Start() {
    BeginGlide(increaseValue, increaseSpeed);
    state = false;
}

void CameraFOVSystem::Stop() {
    BeginGlide(defaultValue, decreaseSpeed);
    state = true;
}

void CameraFOVSystem::BeginGlide(float targetFOV, float speed) {
    IRoutineCallbacks* host = routineCallbacks.Get();
    if (processing.Valid() && host != nullptr)
        host->Stop(processing);
    processing = {};
    if (host == nullptr)
        return;
    // The glide takes its first step inside Start; if that already arrives, it has cleared
    // `processing` before the handle exists, and the handle must not be kept.
    glideEnded = false;
    const engine::RoutineHandle handle = host->Start(Processing(targetFOV, speed));
    if (!glideEnded)
        processing = handle;
}

engine::Routine CameraFOVSystem::Processing(float targetFOV, float speed) {
    for (;;) {
        engine::Camera* view = camera.Get();
        if (view == nullptr)
            break;
        const float fov = engine::Mathf::SmoothStep(view->GetFieldOfView(), targetFOV,
                                                    speed * engine::Time::DeltaTime());
        view->SetFieldOfView(fov);
        if (Tarnwick::Utility::TarnwickMathf::Approximately(fov, targetFOV, ARRIVAL_TOLERANCE))
            break;
        co_await engine::WaitForNextFrame{};
    }
    processing = {};
    glideEnded = true;
}

}  // namespace Tarnwick::Runtime
