#include "game/camera/TPCamera.h"

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/render/Camera.h"
#include "engine/render/TransformInterpolation.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/INC.h"
#include "game/character/LocomotionType.h"
#include "game/character/TPCInput.h"
#include "game/character/TPController.h"
#include "game/utility/Extensions.h"

namespace Tarnwick::Runtime {

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Tarnwick::Utility::ClipPlanePoints;
using Tarnwick::Utility::Extensions;

void TPCamera::Describe(engine::TypeBuilder<TPCamera>& type) {
    using C = TPCamera;
    using engine::Ref;
    type.Implements("IRoutineCallbacks");
    type.Setting(
        "targetController", [](const C& c) { return Ref<TPController>(c.GetTargetController()); },
        [](C& c, Ref<TPController> value) { c.SetTargetController(value.Get()); });
    type.Setting("smoothCameraRotation", &C::smoothCameraRotation).Unit("1/s").Min(0);
    type.Setting("cullingLayer", &C::cullingLayer);
    type.Setting("cullingSmooth", &C::cullingSmooth).Unit("1/s").Min(0);
    type.Setting("rightOffset", &C::rightOffset).Unit("m");
    type.Setting("defaultDistance", &C::defaultDistance).Unit("m").Min(0);
    type.Setting("minDistance", &C::minDistance).Unit("m").Min(0);
    type.Setting("maxDistance", &C::maxDistance).Unit("m").Min(0);
    type.Setting("height", &C::height).Unit("m").Range(-1000, 1000);
    type.Setting("bodyHeight", &C::bodyHeight).Unit("m").Range(-1000, 1000);
    type.Setting("followSpeed", &C::followSpeed).Unit("1/s").Min(0);
    type.Setting("xMouseSensitivity", &C::xMouseSensitivity).Unit("deg");
    type.Setting("yMouseSensitivity", &C::yMouseSensitivity).Unit("deg");
    type.Setting("yMinLimit", &C::yMinLimit).Unit("deg").Range(-90, 90);
    type.Setting("yMaxLimit", &C::yMaxLimit).Unit("deg").Range(-90, 90);
    type.Setting("useScroll", &C::useScroll);
    type.Setting("scrollSensitivity", &C::scrollSensitivity).Min(0);
    // The sprint field of view's numbers, kept in the system the camera owns.
    type.Setting(
        "cameraFOVSystem",
        [](const C& c) {
            const CameraFOVSystem* fov = c.GetCameraFOVSystem();
            return fov != nullptr ? fov->GetSettings() : CameraFOVSystem::Settings{};
        },
        [](C& c, CameraFOVSystem::Settings settings) {
            if (CameraFOVSystem* fov = c.GetCameraFOVSystem())
                fov->SetSettings(settings);
        });

    // Working state, for probes and the inspector.
    type.State("lockCamera", &C::lockCamera);
    type.State("distance", &C::distance).Unit("m");
    type.State("cullingDistance", &C::cullingDistance).Unit("m");
    type.State("currentHeight", &C::currentHeight).Unit("m");
    type.State("framesBody", &C::framesBody);
    type.State("bodyBlend", &C::bodyBlend);
    type.State("cullingHeight", &C::cullingHeight).Unit("m");
    type.State("mouseX", &C::mouseX).Unit("deg");
    type.State("mouseY", &C::mouseY).Unit("deg");
    type.State("currentTargetPos", &C::currentTargetPos);
    type.State("currentPos", &C::currentPos);
    type.State("desiredPos", &C::desiredPos);
    type.State("checkHeightRadius", &C::checkHeightRadius).Unit("m");
    type.State("clipPlaneMargin", &C::clipPlaneMargin).Unit("m");
    type.State("forward", &C::forward);
    type.State("xMinLimit", &C::xMinLimit).Unit("deg");
    type.State("xMaxLimit", &C::xMaxLimit).Unit("deg");
    type.State("cullingMinDist", &C::cullingMinDist).Unit("m");
    // What the camera finds or makes itself: a copy (Instantiate) keeps its own.
    type.State("_camera", [](const C& c) { return Ref<engine::Camera>(c.GetCamera()); });
    type.State("controllerTransform",
               [](const C& c) { return Ref<Transform>(c.GetControllerTransform()); });
    type.State("targetLookAt", [](const C& c) { return Ref<Transform>(c.GetTargetLookAt()); });

    type.Method("UpdateTarget", [](C& c, Ref<Transform> target) { c.UpdateTarget(target.Get()); });
    type.Method("SetMainTarget",
                [](C& c, Ref<Transform> target) { c.SetMainTarget(target.Get()); });
    type.Method("RotateCamera", &C::RotateCamera);
    type.Method("SetBodyFraming", &C::SetBodyFraming);
    type.Method("LockCamera", [](C& c, bool value) { c.LockCamera(value); });
    type.Method("DirectionRelativeController", &C::DirectionRelativeController);
    type.Method("ScreenPointToRay", &C::ScreenPointToRay);
    type.Method("StopAll", &C::StopAll);
}

namespace {

// Clearance kept between the camera and what blocks it, and the extra reach of the checks, metres.
constexpr float CULLING_CLEARANCE = 0.2f;
// Distance of the look point in front of the pivot, metres.
constexpr float LOOK_AHEAD = 2.0f;

// Pitch read from Euler angles in [0, 360) as a signed angle, so that a slightly lowered nose
// (350) counts as -10 and not as a steep 350 that the pitch limits would turn into the maximum.
float SignedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

TPCamera::TPCamera() : cameraFOVSystem(std::make_unique<CameraFOVSystem>()) {}

TPCamera::~TPCamera() = default;

// ---- routine host ---------------------------------------------------------------------------

engine::RoutineHandle TPCamera::Start(engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void TPCamera::Stop(engine::RoutineHandle routine) {
    StopRoutine(routine);
}

void TPCamera::StopAll() {
    StopAllRoutines();
}

// ---- lifecycle ------------------------------------------------------------------------------

void TPCamera::OnCreate() {
    _camera = GetSceneObject().GetComponent<engine::Camera>();
    // The view moves in physics steps only: drawn between them, like the character's body.
    if (!GetSceneObject().GetComponent<engine::TransformInterpolation>())
        GetSceneObject().AddComponent<engine::TransformInterpolation>();
    // Without a camera there is no near plane to keep clear and no view to place: the pivot and
    // the view stay where they are (orbit input still counts). Said once, so the scene can be
    // mended.
    if (!_camera)
        engine::DebugLog::Warning("TPCamera on \"" + GetSceneObject().Path() +
                                  "\": no Camera component on the object; the view is not moved");
    // The reference may name any component of the character; the controller on that object is
    // the one meant.
    if (TPController* referenced = targetController.Get())
        targetController = referenced->GetSceneObject().GetComponent<TPController>();
    if (cameraFOVSystem)
        cameraFOVSystem->Initialize(_camera.Get(), targetController.Get(), this);
}

void TPCamera::OnStart() {
    if (TPController* controller = targetController.Get())
        SetUp(controller->GetTransform());
}

void TPCamera::SetUp(Transform& followed) {
    controllerTransform = &followed;
    currentTargetPos = followed.Position();

    // The camera owns its pivot: a new one replaces the old rather than leaving it behind.
    if (Transform* old = targetLookAt.Get())
        engine::Destroy(&old->GetSceneObject());
    engine::Scene* scene = GetSceneObject().GetScene();
    engine::SceneObject& pivot = scene != nullptr ? scene->CreateObject("TargetLookAt")
                                                  : engine::SceneObject::Create("TargetLookAt");
    pivot.GetTransform().SetPositionAndRotation(currentTargetPos, followed.Rotation());
    targetLookAt = &pivot.GetTransform();

    const Vector3 angles = followed.EulerAngles();
    mouseY = SignedAngle(angles.x);
    mouseX = angles.y;
    distance = defaultDistance;
    currentHeight = height;
    framesBody = false;
    bodyBlend = 0.0f;
}

void TPCamera::OnPhysicsStep() {
    if (!targetController || !targetLookAt)
        return;
    CameraMovement();
    CameraHandle();
    ScrollingCameraDistance();
    if (cameraFOVSystem)
        cameraFOVSystem->Update();
}

// ---- boom and pivot -------------------------------------------------------------------------

void TPCamera::CameraMovement() {
    Transform* followed = controllerTransform.Get();
    Transform* pivot = targetLookAt.Get();
    engine::Camera* camera = _camera.Get();
    if (followed == nullptr || pivot == nullptr || camera == nullptr)
        return;
    const float dt = engine::Time::DeltaTime();

    distance = Mathf::Lerp(distance, defaultDistance, cullingSmooth * dt);
    cullingDistance = Mathf::Lerp(cullingDistance, distance, dt);

    // Axes of the pivot as it was left by the previous step.
    const Vector3 pivotForward = pivot->Forward();
    const Vector3 pivotRight = pivot->Right();
    const Vector3 camDir = (pivotForward * forward + pivotRight * rightOffset).Normalized();

    // A body lying on the ground is framed lower than a standing character; the pivot eases
    // between the two heights at the follow speed, so the switch does not jump.
    bodyBlend = Mathf::Lerp(bodyBlend, framesBody ? 1.0f : 0.0f, dt * followSpeed);
    if (!framesBody && bodyBlend < 1e-4f)
        bodyBlend = 0.0f;  // back on the character: exactly its own height again
    const float pivotHeight = height + (bodyHeight - height) * bodyBlend;

    const Vector3 targetPos = followed->Position();
    currentTargetPos = Vector3::Lerp(currentTargetPos, targetPos, dt * followSpeed);
    desiredPos = targetPos + Vector3(0.0f, pivotHeight, 0.0f);
    currentPos = currentTargetPos + Vector3(0.0f, currentHeight, 0.0f);

    const ClipPlanePoints oldPoints =
        Extensions::NearClipPlanePoints(*camera, currentPos + camDir * distance, clipPlaneMargin);
    const ClipPlanePoints planePoints =
        Extensions::NearClipPlanePoints(*camera, desiredPos + camDir * distance, clipPlaneMargin);

    // Head room: a low ceiling over the followed point limits how far the pivot may drop.
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(targetPos, checkHeightRadius, Vector3::up, hit,
                                    cullingHeight + CULLING_CLEARANCE, cullingLayer.value)) {
        // With cullingHeight equal to height the blend has no span: both ends are the same
        // height, and a hit exactly at the top would make the fraction 0/0 (NaN in the pivot).
        if (cullingHeight != pivotHeight) {
            const float t = Mathf::Clamp01((hit.distance - CULLING_CLEARANCE - pivotHeight) /
                                           (cullingHeight - pivotHeight));
            cullingHeight = Mathf::Lerp(pivotHeight, cullingHeight, t);
        }
    }

    // Something between the unsmoothed pivot and the wanted camera place: pull the boom in now,
    // and lower the pivot when the obstacle is very close.
    if (CullingRayCast(desiredPos, planePoints, hit, distance + CULLING_CLEARANCE, cullingLayer)) {
        // A boom cannot be shorter than nothing: a hit closer than the clearance would otherwise
        // put the camera in front of the pivot.
        distance = Mathf::Max(0.0f, hit.distance - CULLING_CLEARANCE);
        if (distance < defaultDistance) {
            currentHeight =
                Mathf::Lerp(cullingHeight, pivotHeight,
                            Mathf::Clamp01((hit.distance - cullingMinDist) / cullingMinDist));
            currentPos = currentTargetPos + Vector3(0.0f, currentHeight, 0.0f);
        }
    } else {
        currentHeight = pivotHeight;
    }

    // Something between the smoothed pivot and where the camera was: shorten to the hit.
    if (CullingRayCast(currentPos, oldPoints, hit, distance, cullingLayer))
        distance = Mathf::Clamp(cullingDistance, 0.0f, defaultDistance);

    // The rays above aim at the near-plane corners, not at the camera's own place: at a slant,
    // or with a boom shorter than the near-clip distance, that place can still lie on or behind
    // what they hit. Keep the camera on the pivot's side of anything in the way.
    if (distance > 0.0f &&
        engine::Physics::Raycast(currentPos, camDir, hit, distance, cullingLayer.value,
                                 engine::QueryTriggerInteraction::Ignore))
        distance = Mathf::Max(0.0f, hit.distance - CULLING_CLEARANCE);

    // The view stays parallel to the pivot's forward axis, shifted sideways with the camera.
    const Vector3 lookPoint = currentPos + pivotForward * LOOK_AHEAD +
                              pivotRight * Vector3::Dot(camDir * distance, pivotRight);

    pivot->SetPosition(currentPos);
    pivot->SetRotation(Quaternion::Slerp(pivot->Rotation(), Quaternion::Euler(mouseY, mouseX, 0.0f),
                                         smoothCameraRotation * dt));

    Transform& self = GetTransform();
    const Vector3 cameraPosition = currentPos + camDir * distance;
    self.SetPositionAndRotation(cameraPosition,
                                Quaternion::LookRotation(lookPoint - cameraPosition));
}

bool TPCamera::CullingRayCast(const Vector3& from, const ClipPlanePoints& to,
                              engine::RaycastHit& hit, float distance, engine::LayerMask layers) {
    const Vector3 corners[4] = {to.LowerLeft, to.LowerRight, to.UpperLeft, to.UpperRight};
    for (const Vector3& corner : corners) {
        if (engine::Physics::Raycast(from, corner - from, hit, distance, layers.value,
                                     engine::QueryTriggerInteraction::Ignore)) {
            cullingDistance = hit.distance;
            return true;
        }
    }
    return false;
}

// ---- input ----------------------------------------------------------------------------------

void TPCamera::CameraHandle() {
    RotateCamera(TPCInput::GetAxis(INC::CAM_HORIZONTAL), TPCInput::GetAxis(INC::CAM_VERTICAL));

    TPController* controller = targetController.Get();
    if (controller == nullptr)
        return;
    Transform& self = GetTransform();
    if (!controller->KeepDirection())
        controller->UpdateTargetDirection(&self);
    if (controller->GetMoveAmount() > 0.0f &&
        controller->GetLocomotionType() == LocomotionType::Strafe &&
        controller->AirControllConditions() && controller->Enabled())
        controller->RotateWithAnotherTransform(&self);
}

void TPCamera::RotateCamera(float x, float y) {
    mouseY -= yMouseSensitivity * y;
    mouseX += xMouseSensitivity * x;

    // Locked, the orbit copies the followed body's own orientation; input has no lasting effect.
    // With nothing followed there is nothing to copy, and the input stays within the limits.
    Transform* followed = controllerTransform.Get();
    if (lockCamera && followed != nullptr) {
        const Vector3 angles = followed->GetRoot().LocalEulerAngles();
        // The same orientation either way, but a nose-down 350 kept as it is would be clamped
        // to the steepest pitch (80) the moment the lock is released.
        mouseY = SignedAngle(angles.x);
        mouseX = angles.y;
        return;
    }
    mouseY = Extensions::ClampAngle(mouseY, yMinLimit, yMaxLimit);
    mouseX = Extensions::ClampAngle(mouseX, xMinLimit, xMaxLimit);
}

void TPCamera::ScrollingCameraDistance() {
    if (!useScroll)
        return;
    const float scroll = TPCInput::GetAxis(INC::MOUSE_WHEEL);
    defaultDistance =
        Mathf::Clamp(defaultDistance - scroll * scrollSensitivity * engine::Time::DeltaTime(),
                     minDistance, maxDistance);
}

// ---- public operations ----------------------------------------------------------------------

void TPCamera::UpdateTarget(Transform* newTarget) {
    if (newTarget != nullptr) {
        controllerTransform = newTarget;
    } else if (TPController* controller = targetController.Get()) {
        controllerTransform = &controller->GetTransform();
    } else {
        controllerTransform = nullptr;
    }
}

void TPCamera::SetMainTarget(Transform* newTarget) {
    if (newTarget != nullptr) {
        SetUp(*newTarget);
    } else if (TPController* controller = targetController.Get()) {
        SetUp(controller->GetTransform());
    }
}

engine::Ray TPCamera::ScreenPointToRay(const Vector3& Point) const {
    if (const engine::Camera* camera = _camera.Get())
        return camera->ScreenPointToRay(Point);
    return engine::Ray(GetTransform().Position(), GetTransform().Forward());
}

float TPCamera::DirectionRelativeController() const {
    const TPController* controller = targetController.Get();
    if (controller == nullptr)
        return 0.0f;
    return Vector3::Angle(GetTransform().Forward(), controller->GetTransform().Forward());
}

void TPCamera::SetTargetController(TPController* value) {
    targetController = value;
    // The field of view asks the same character whether it sprints.
    if (cameraFOVSystem)
        cameraFOVSystem->SetController(value);
}

void TPCamera::SetCameraFOVSystem(std::unique_ptr<CameraFOVSystem> value) {
    cameraFOVSystem = std::move(value);
    if (cameraFOVSystem)
        cameraFOVSystem->Initialize(_camera.Get(), targetController.Get(), this);
}

}  // namespace Tarnwick::Runtime
