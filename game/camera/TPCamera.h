#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scenefile/TypeBuilderFwd.h"
#include "game/camera/CameraFOVSystem.h"
#include "game/character/IRoutineCallbacks.h"
#include "game/utility/ClipPlanePoints.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tarnwick::Runtime {

class TPController;

// Third-person orbit camera on the scene's camera object. A pivot object, "TargetLookAt", trails
// the followed point with a lag and carries the orbit (pitch and yaw from "Mouse Y" and
// "Mouse X"); the camera rides a boom behind it that is pulled in when geometry blocks the
// near-clip rectangle, and the pivot drops towards the character when an obstacle is very close.
// The scroll wheel zooms. The camera hands its orientation to the controller as the movement
// reference and, in strafe locomotion, turns the character to its yaw. Everything runs once per
// physics step.
class TPCamera : public engine::Component, public IRoutineCallbacks {
public:
    TPCamera();
    ~TPCamera() override;

    // Settings, working state and operations by name (scene files, probes, the inspector).
    static void Describe(engine::TypeBuilder<TPCamera>& type);

    // IRoutineCallbacks: routines hosted on this component.
    engine::RoutineHandle Start(engine::Routine routine) override;
    void Stop(engine::RoutineHandle routine) override;
    void StopAll() override;

    // Creation: binds the camera component of this object and initialises the sprint field of
    // view with it, the target controller and this camera as routine host.
    void OnCreate() override;
    // Set-up (when first enabled): binds the followed transform, creates the pivot, takes the
    // starting orbit angles from the followed transform.
    void OnStart() override;
    // The whole camera update: boom and pivot, orbit input, zoom, sprint field of view.
    void OnPhysicsStep() override;
    // Orbit input, the controller's movement reference and strafe turning.
    virtual void CameraHandle();
    // Zoom from the scroll wheel within [minDistance, maxDistance].
    virtual void ScrollingCameraDistance();

    // Follows newTarget (the ragdoll's hips, say); none follows the target controller again.
    // The orbit angles and the pivot stay.
    void UpdateTarget(engine::Transform* newTarget);
    // While on, the pivot stands bodyHeight (not height) above the followed point: a body lying
    // on the ground or getting up shows in the lower middle of the picture. Eased both ways at
    // the follow speed. The ragdoll switches it on with the camera target and off when the
    // character may move again.
    void SetBodyFraming(bool on) { framesBody = on; }
    bool FramesBody() const { return framesBody; }
    // Re-binds the camera to newTarget with its pitch and yaw and a fresh pivot.
    void SetMainTarget(engine::Transform* newTarget);
    // The camera's ray through a screen point (pixels, origin lower left).
    engine::Ray ScreenPointToRay(const engine::Vector3& Point) const;
    // Orbit input: x turns the yaw (degrees per unit: xMouseSensitivity), y the pitch (pushing up
    // looks up).
    void RotateCamera(float x, float y);
    // Unsigned angle in degrees (0..180) between the camera's and the controller's forward axes.
    float DirectionRelativeController() const;

    engine::Camera* GetCamera() const { return _camera.Get(); }
    TPController* GetTargetController() const { return targetController.Get(); }
    void SetTargetController(TPController* value);
    TPController* GetController() const { return targetController.Get(); }

    float GetSmoothCameraRotation() const { return smoothCameraRotation; }
    void SetSmoothCameraRotation(float value) { smoothCameraRotation = value; }
    engine::LayerMask GetCullingLayer() const { return cullingLayer; }
    void SetCullingLayer(engine::LayerMask value) { cullingLayer = value; }
    float GetCullingSmooth() const { return cullingSmooth; }
    void SetCullingSmooth(float value) { cullingSmooth = value; }
    float GetSmoothFollow() const { return cullingSmooth; }
    void SetSmoothFollow(float value) { cullingSmooth = value; }
    float GetRightOffset() const { return rightOffset; }
    void SetRightOffset(float value) { rightOffset = value; }
    float GetDefaultDistance() const { return defaultDistance; }
    void SetDefaultDistance(float value) { defaultDistance = value; }
    float GetMinDistance() const { return minDistance; }
    void SetMinDistance(float value) { minDistance = value; }
    float GetMaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value) { maxDistance = value; }
    float GetHeight() const { return height; }
    void SetHeight(float value) { height = value; }
    float GetBodyHeight() const { return bodyHeight; }
    void SetBodyHeight(float value) { bodyHeight = value; }
    float GetFollowSpeed() const { return followSpeed; }
    void SetFollowSpeed(float value) { followSpeed = value; }
    float GetMouseSensitivityX() const { return xMouseSensitivity; }
    void SetMouseSensitivityX(float value) { xMouseSensitivity = value; }
    float GetMouseSensitivityY() const { return yMouseSensitivity; }
    void SetMouseSensitivityY(float value) { yMouseSensitivity = value; }
    float GetMinLimitY() const { return yMinLimit; }
    void SetMinLimitY(float value) { yMinLimit = value; }
    float GetMaxLimitY() const { return yMaxLimit; }
    void SetMaxLimitY(float value) { yMaxLimit = value; }
    bool UseScroll() const { return useScroll; }
    void UseScroll(bool value) { useScroll = value; }
    float GetScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }
    CameraFOVSystem* GetCameraFOVSystem() const { return cameraFOVSystem.get(); }
    // Takes over a (possibly derived) field-of-view system, initialised like the first one.
    void SetCameraFOVSystem(std::unique_ptr<CameraFOVSystem> value);
    bool LockCamera() const { return lockCamera; }
    void LockCamera(bool value) { lockCamera = value; }

    // Working state, read by tests, probes and the inspector.
    engine::Transform* GetTargetLookAt() const { return targetLookAt.Get(); }
    engine::Transform* GetControllerTransform() const { return controllerTransform.Get(); }
    float GetDistance() const { return distance; }
    float GetCullingDistance() const { return cullingDistance; }
    float GetCurrentHeight() const { return currentHeight; }
    float GetBodyBlend() const { return bodyBlend; }
    float GetCullingHeight() const { return cullingHeight; }
    float GetMouseX() const { return mouseX; }
    float GetMouseY() const { return mouseY; }
    const engine::Vector3& GetCurrentTargetPos() const { return currentTargetPos; }
    const engine::Vector3& GetCurrentPos() const { return currentPos; }
    const engine::Vector3& GetDesiredPos() const { return desiredPos; }

protected:
    // Casts from `from` towards the corners of `to` (lower left, lower right, upper left, upper
    // right) up to `distance` metres against `layers`, ignoring trigger volumes. The first hit is
    // written to `hit`, its distance stored in cullingDistance, and true returned.
    bool CullingRayCast(const engine::Vector3& from, const Tarnwick::Utility::ClipPlanePoints& to,
                        engine::RaycastHit& hit, float distance, engine::LayerMask layers);
    // Moves the pivot and the boom for this step.
    void CameraMovement();

private:
    // Settings.
    engine::Ref<TPController> targetController;  // the character to follow; must be set
    float smoothCameraRotation = 12.0f;  // per second: how fast the pivot turns to the orbit
    engine::LayerMask cullingLayer{1u};  // layers that block the camera (layer 0)
    float cullingSmooth = 10.0f;         // per second: how fast the boom returns to length
    float rightOffset = 0.0f;            // sideways part of the boom (over the shoulder)
    float defaultDistance = 2.5f;        // preferred boom length, metres; zoom changes it
    float minDistance = 0.7f;            // zoom bounds for defaultDistance, metres
    float maxDistance = 3.5f;
    float height = 1.4f;  // pivot height above the followed point, metres
    // Pivot height above the followed point while framing a body (the ragdoll's hips lying a
    // hand's breadth above the ground, then the feet while it gets up), metres: with `height`
    // the body sits on the lower edge of the picture, half cut off; this puts it in the middle
    // of the lower half.
    float bodyHeight = 0.6f;
    float followSpeed = 20.0f;       // per second: how fast the pivot catches up
    float xMouseSensitivity = 3.0f;  // degrees of yaw per unit of "Mouse X"
    float yMouseSensitivity = 3.0f;  // degrees of pitch per unit of "Mouse Y"
    float yMinLimit = -40.0f;        // pitch bounds, degrees
    float yMaxLimit = 80.0f;
    bool useScroll = true;            // zoom with "Mouse ScrollWheel"
    float scrollSensitivity = 70.0f;  // metres per second per unit of scroll
    std::unique_ptr<CameraFOVSystem> cameraFOVSystem;

    // Working state.
    engine::Ref<engine::Camera> _camera;
    bool lockCamera = false;
    engine::Ref<engine::Transform> controllerTransform;
    engine::Ref<engine::Transform> targetLookAt;
    engine::Vector3 currentTargetPos;
    engine::Vector3 currentPos;
    engine::Vector3 desiredPos;
    float distance = 0.0f;
    float mouseY = 0.0f;
    float mouseX = 0.0f;
    float currentHeight = 0.0f;
    bool framesBody = false;  // SetBodyFraming
    float bodyBlend = 0.0f;   // 0: the pivot stands at height, 1: at bodyHeight (eased)
    float cullingDistance = 0.0f;
    float checkHeightRadius = 0.4f;
    float clipPlaneMargin = 0.0f;
    float forward = -1.0f;
    float xMinLimit = -360.0f;
    float xMaxLimit = 360.0f;
    float cullingHeight = 0.2f;
    float cullingMinDist = 0.1f;

    // The set-up step, on a given followed transform.
    void SetUp(engine::Transform& followed);
};

}  // namespace Tarnwick::Runtime
