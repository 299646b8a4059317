/*
 * Drives a character's rigid body from player input. Each frame reads the input, measures the
 * ground, turns the input into speed and direction, then applies jump and crouch and updates the
 * animator. After the animation, the handler calls ControlSpeed to set the horizontal velocity on
 * the ground, while the physics step steers in the air. These stages share the grounded, jumping
 * and speed fields and write the same body velocity one after another, so a later writer overrides
 * an earlier one and their order matters.
 */
#include "game/character/TPController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/INC.h"
#include "game/character/TPCInput.h"

namespace Tarnwick::Runtime {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Rotation with the yaw of `yawSource` and the pitch and roll of `current`.
Quaternion WithYawOf(const Quaternion& current, const Quaternion& yawSource) {
    // For example, a current rotation of (5, 10, 0) degrees and a source yaw of 90 give (5, 90,
    // 0): the character turns without taking on the tilt of what it turns towards.
    const Vector3 euler = current.EulerAngles();
    return Quaternion::Euler(euler.x, yawSource.EulerAngles().y, euler.z);
}

}  // namespace

TPController::TPController() : animatorHandler(std::make_unique<TPCAnimatorHandler>()) {}

void TPController::Speed::Describe(engine::TypeBuilder<Speed>& type) {
    type.Setting("walk", &Speed::walk).Unit("m/s");
    type.Setting("run", &Speed::run).Unit("m/s");
    type.Setting("sprint", &Speed::sprint).Unit("m/s");
}

void TPController::OnWallStopProperties::Describe(engine::TypeBuilder<OnWallStopProperties>& type) {
    type.Setting("checkRange", &OnWallStopProperties::checkRange).Unit("m").Min(0);
    type.Setting("angle", &OnWallStopProperties::angle).Unit("deg").Range(0, 180);
    type.Setting("checkConditions", &OnWallStopProperties::checkConditions);
    type.Setting("wallLayer", &OnWallStopProperties::wallLayer);
}

void TPController::Describe(engine::TypeBuilder<TPController>& type) {
    using C = TPController;
    type.Implements("IController");
    type.Setting("locomotionType", &C::locomotionType);
    type.Setting("sprintDirection", &C::sprintDirection);
    type.Setting("freeRotationSpeed", &C::freeRotationSpeed).Unit("1/s").Min(0);
    type.Setting("strafeRotationSpeed", &C::strafeRotationSpeed).Unit("1/s").Min(0);
    type.Setting("rootMotion", &C::rootMotion);
    type.Setting("keepDirection", &C::keepDirection);
    type.Setting("freeSpeed", &C::freeSpeed);
    type.Setting("freeCrouchSpeed", &C::freeCrouchSpeed);
    type.Setting("strafeSpeed", &C::strafeSpeed);
    type.Setting("strafeCrouchSpeed", &C::strafeCrouchSpeed);
    type.Setting("crouchAmplitude", &C::crouchAmplitude).Range(0, 1);
    type.Setting("crouchRate", &C::crouchRate).Unit("1/s").Min(0);
    type.Setting("crouchSprint", &C::crouchSprint);
    type.Setting("onWallStopProperties", &C::onWallStopProperties);
    type.Setting("airControl", &C::airControl);
    type.Setting("jumpTimer", &C::jumpTimer).Unit("s").Min(0);
    type.Setting("airValue", &C::airValue).Unit("m/s");
    // Registered in m/s because AirUpdate writes the value straight into the body's upward
    // velocity; it is not a height in metres.
    type.Setting("jumpHeight", &C::jumpHeight).Unit("m/s").Min(0);
    type.Setting("stepOffsetEnd", &C::stepOffsetEnd).Unit("m").Min(0);
    type.Setting("stepOffsetStart", &C::stepOffsetStart).Unit("m").Min(0);
    type.Setting("stepSmooth", &C::stepSmooth).Min(0);
    type.Setting("slopeLimit", &C::slopeLimit).Unit("deg").Range(0, 90);
    type.Setting("slidingSpeed", &C::slidingSpeed).Min(0);
    type.Setting("extraGravity", &C::extraGravity).Unit("m/s^2");
    type.Setting("groundLayer", &C::groundLayer);
    type.Setting("groundMinDistance", &C::groundMinDistance).Unit("m").Min(0);
    type.Setting("groundMaxDistance", &C::groundMaxDistance).Unit("m").Min(0);

    type.State("isGrounded", &C::isGrounded);
    type.State("isJumping", &C::isJumping);
    type.State("isSprinting", &C::isSprinting);
    type.State("isCrouching", &C::isCrouching);
    type.State("isSliding", &C::isSliding);
    type.State("speed", &C::speed);
    type.State("direction", &C::direction);
    type.State("velocity", &C::velocity).Unit("m/s");
    type.State("verticalVelocity", &C::verticalVelocity).Unit("m/s");
    type.State("vertical", &C::vertical);
    type.State("horizontal", &C::horizontal);
    type.State("targetDirection", &C::targetDirection);
    type.State("targetRotation", &C::targetRotation);
    type.State("freeRotation", &C::freeRotation);
    type.State("groundDistance", &C::groundDistance).Unit("m");
    type.State("jumpCounter", &C::jumpCounter).Unit("s");
    type.State("colliderHeight", &C::colliderHeight).Unit("m");
    type.State("wasColliderCenter", &C::wasColliderCenter).Unit("m");

    type.Method("Jump", &C::Jump);
    type.Method("ControlSpeed", &C::ControlSpeed);
    type.Method("StepOffset", &C::StepOffset);
    type.Method("AirControlProcessing", &C::AirControlProcessing);
    type.Method("IsSprintDirection", &C::IsSprintDirection);
    type.Method("CrouchSprintConditions", &C::CrouchSprintConditions);
    type.Method("OnWallStopConditions", &C::OnWallStopConditions);
    type.Method("AirControllConditions", &C::AirControllConditions);
    type.Method("GetJumpFwdCondition", &C::GetJumpFwdCondition);
    type.Method("CheckGround", &C::CheckGround);
    type.Method("CheckGroundDistance", &C::CheckGroundDistance);
    type.Method("GroundAngle", &C::GroundAngle);
    type.Method("AirUpdate", &C::AirUpdate);
    type.Method("GetPlayerCenter", &C::GetPlayerCenter);
    type.Method("StrafeMovement", &C::StrafeMovement);
    type.Method("FreeMovement", &C::FreeMovement);
    // The registered form takes no argument, so it passes null and the direction comes from the
    // raw input along the world axes.
    type.Method("UpdateTargetDirection", [](C& c) { c.UpdateTargetDirection(nullptr); });
}

TPController::~TPController() = default;

float TPController::GetMoveAmount() const {
    // Sum of both axes, not the length of the stick vector: 0.3 and 0.4 give 0.7, and a full
    // diagonal is cut from 2 to 1.
    return Mathf::Clamp01(std::fabs(vertical) + std::fabs(horizontal));
}

Vector3 TPController::GetVelocity() const {
    const engine::RigidBody* body = characterRigidbody.Get();
    return body ? body->Velocity() : Vector3::zero;
}

void TPController::SetBodyVelocity(const Vector3& value) {
    if (engine::RigidBody* body = characterRigidbody.Get())
        body->SetVelocity(value);
}

// --- Engine hooks -------------------------------------------------------------------------------

void TPController::OnCreate() {
    engine::SceneObject& object = GetSceneObject();
    animator.Reset(object.GetComponent<engine::Animator>());
    characterRigidbody.Reset(object.GetComponent<engine::RigidBody>());
    capsuleCollider.Reset(object.GetComponent<engine::CapsuleCollider>());
    if (animatorHandler)
        animatorHandler->Initialize(animator.Get(), &GetTransform(), this);
    if (const engine::CapsuleCollider* capsule = capsuleCollider.Get()) {
        // The standing size, recorded once before any crouch. CrouchProcessing derives its targets
        // from these values; taking them from the live capsule would make it shrink further each
        // frame.
        colliderHeight = capsule->Height();
        wasColliderCenter = capsule->Center().y;
    }
    CreatePhysicMaterial();
    // The air-control probe collects every collider ahead; room for more than it meets in
    // practice, so that the first obstacle met in the air does not allocate mid-game.
    jumpFwdHits.reserve(JUMP_FWD_HIT_CAPACITY);
}

void TPController::OnFrame() {
    // The order counts. The ground check needs this frame's input to choose friction and to climb
    // steps, but still sees the previous frame's speed and direction. Movement needs the fresh
    // grounded state to decide on turning. The jump comes after the ground check so that its
    // upward velocity replaces whatever was written there, and the animator goes last to see the
    // finished values.
    ReadInput();
    CheckGround();
    if (locomotionType == LocomotionType::Strafe)
        StrafeMovement();
    else if (locomotionType == LocomotionType::Free)
        FreeMovement();
    AirUpdate();
    CrouchProcessing();
    if (animatorHandler)
        animatorHandler->Update();
}

void TPController::OnPhysicsStep() {
    AirControlProcessing();
}

void TPController::OnAfterAnimation() {
    if (animatorHandler)
        animatorHandler->AnimatorMove();
}

// --- Input and locomotion -----------------------------------------------------------------------

void TPController::ReadInput() {
    vertical = TPCInput::GetAxis(INC::CHAR_VERTICAL);
    horizontal = TPCInput::GetAxis(INC::CHAR_HORIZONTAL);
    // A button press is reported for a single frame, so it is read here and not in the physics
    // step, which need not run in every frame.
    if (TPCInput::GetButtonDown(INC::JUMP))
        Jump();
}

bool TPController::SprintRequest() const {
    // The exact comparison works because the move amount is clamped: full input on one axis gives
    // precisely 1. A stick pushed to 0.6 on one axis alone does not sprint.
    return GetMoveAmount() == 1.0f && TPCInput::GetButton(INC::SPRINT) && IsSprintDirection() &&
           CrouchSprintConditions();
}

bool TPController::IsSprintDirection() const {
    if (locomotionType == LocomotionType::Free)
        return true;
    // Speed and direction still hold the previous frame's values here. From rest with the Forward
    // setting, the first frame therefore moves normally and sets speed above 0, and only the next
    // one can sprint. ForwardWithSide also accepts a speed of 0, so pure sideways movement may
    // sprint.
    switch (sprintDirection) {
        case SprintDirection::Free:
            return true;
        case SprintDirection::Forward:
            return speed > 0.0f && direction == 0.0f;
        case SprintDirection::ForwardWithSide:
            return speed >= 0.0f;
    }
    return false;
}

void TPController::StrafeMovement() {
    const float dt = engine::Time::DeltaTime();
    if (SprintRequest()) {
        // Each axis eases towards 2 with its own sign, while an axis without input drops to 0 at
        // once. Values above 1 serve the animator; ControlSpeed limits the drive vector to length
        // 1, so the extra pace comes from the sprint speed it is given.
        speed = vertical != 0.0f ? Mathf::SmoothStep(speed, 2.0f * Mathf::Sign(vertical), 8.5f * dt)
                                 : 0.0f;
        direction = horizontal != 0.0f
                        ? Mathf::SmoothStep(direction, 2.0f * Mathf::Sign(horizontal), 8.5f * dt)
                        : 0.0f;
        isSprinting = true;
    } else if (GetMoveAmount() > 0.0f) {
        speed = Mathf::Clamp(vertical, -1.0f, 1.0f);
        direction = Mathf::Clamp(horizontal, -1.0f, 1.0f);
        isSprinting = false;
    } else {
        speed = 0.0f;
        direction = 0.0f;
        isSprinting = false;
        return;
    }
    // Only forward movement is stopped, because the wall probe looks forward; the sideways part
    // stays, so the character can still strafe along the wall.
    if (speed > 0.0f && OnWallStopConditions())
        speed = 0.0f;
}

void TPController::FreeMovement() {
    const float dt = engine::Time::DeltaTime();
    if (SprintRequest()) {
        speed = Mathf::SmoothStep(speed, 2.0f, 8.5f * dt);
        isSprinting = true;
    } else {
        speed = GetMoveAmount();
        isSprinting = false;
    }
    if (speed > 0.0f && OnWallStopConditions()) {
        speed = 0.0f;
        return;
    }
    // A direction this short has no reliable heading to look along, so the character keeps its
    // facing.
    if (speed > 0.0f && targetDirection.Magnitude() > 0.1f) {
        engine::Transform& t = GetTransform();
        freeRotation = Quaternion::LookRotation(targetDirection.Normalized(), t.Up());
        if (isGrounded || airControl) {
            const Quaternion aim = WithYawOf(t.Rotation(), freeRotation);
            // Covers a fraction of the remaining turn each frame: at a rotation speed of 10 and a
            // frame of 0.02 s that is a fifth. The full aim stays in freeRotation, which is
            // updated even in the air when the turn itself is not allowed.
            t.SetRotation(Quaternion::Lerp(t.Rotation(), aim, freeRotationSpeed * dt));
        }
    }
}

bool TPController::OnWallStopConditions() const {
    if (!onWallStopProperties.CheckConditions())
        return false;
    const engine::CapsuleCollider* capsule = capsuleCollider.Get();
    if (capsule == nullptr)
        return false;
    const engine::Transform& t = GetTransform();
    // Probes start at half and at full height of the capsule's bounds above the position, so 0.9 m
    // and 1.8 m for a height of 1.8 m.
    const float h = capsule->WorldBounds().size().y;
    const Vector3 p = t.Position();
    const Vector3 forward = t.Forward();
    const Vector3 lowOrigin{p.x, p.y + 0.5f * h, p.z};
    const Vector3 highOrigin{p.x, p.y + h, p.z};
    const float range = onWallStopProperties.GetCheckRange();
    const std::uint32_t mask = onWallStopProperties.GetWallLayer().value;

    engine::RaycastHit hit;
    // The upper ray is cast only if the lower one misses, so hit belongs to the first ray that
    // found a wall.
    if (!engine::Physics::Raycast(lowOrigin, forward, hit, range, mask,
                                  engine::QueryTriggerInteraction::Ignore) &&
        !engine::Physics::Raycast(highOrigin, forward, hit, range, mask,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    const Vector3 v = hit.point - lowOrigin;
    // Reflecting the approach off the wall measures how squarely it is met. Head-on the reflection
    // points straight back, at 180 degrees, and the value passed on is 0. At 30 degrees off the
    // normal the reflection lies at 120 degrees and the value is 60, so for an upright wall it is
    // twice the deviation. Dropping the reflection's vertical part keeps a leaning wall from
    // distorting the result through height.
    const Vector3 r = Vector3::Reflect(v, hit.normal);
    const float a = Vector3::Angle(v, Vector3{r.x, 0.0f, r.z});
    return onWallStopProperties.CheckAngle(std::fabs(a - 180.0f));
}

void TPController::ControlSpeed(float value) {
    engine::RigidBody* body = characterRigidbody.Get();
    if (body == nullptr)
        return;
    // Stored even if no velocity is written below, since StepOffset scales its climbing speed by
    // it.
    velocity = value;
    // A value of 0 or less counts as a factor of 1, so root motion then plays at its own pace
    // instead of being cancelled.
    const float f = value > 0.0f ? value : 1.0f;
    const float dt = engine::Time::DeltaTime();
    const Vector3 current = body->Velocity();
    Vector3 target;
    if (rootMotion) {
        // The root displacement becomes a velocity over this frame; a frame without time has
        // no velocity to give.
        if (dt <= 0.0f || animator.Get() == nullptr)
            return;
        const Vector3 d = animator->deltaPosition();
        target = {d.x * f / dt, current.y, d.z * f / dt};
    } else if (locomotionType == LocomotionType::Strafe) {
        // Limiting the length keeps diagonals from being faster: (1, 0, 1) is shortened to about
        // 0.71 on each axis, which at a factor of 4 is still 4 m/s overall.
        const Vector3 w = Vector3::ClampMagnitude(
                              GetTransform().TransformDirection({direction, 0.0f, speed}), 1.0f) *
                          f;
        target = {w.x, current.y, w.z};
    } else if (locomotionType == LocomotionType::Free) {
        // The horizontal drive is shortened to length 1 and scaled by f; the body keeps its own
        // vertical velocity. Folding the vertical velocity into the shortening as well would
        // scale it by f (2.5 to 4) every frame: a small upward push from a landing or a step
        // would grow into endless hops.
        const float s = Mathf::Clamp(speed, 0.0f, 1.0f);
        const Vector3 forward = GetTransform().Forward();
        const Vector3 w =
            Vector3::ClampMagnitude({forward.x * s * value, 0.0f, forward.z * s * value}, 1.0f) * f;
        target = {w.x, current.y, w.z};
        // Written at once, so in free movement the blend at the end has no difference left to
        // smooth.
        body->SetVelocity(target);
    } else {
        return;
    }
    const Vector3 now = body->Velocity();
    // Closes part of the gap per frame: 0.4 of it at 0.02 s, all of it from 0.05 s on. The target
    // carries the body's own vertical velocity, so only the horizontal motion is blended.
    body->SetVelocity(now + (target - now) * Mathf::Clamp01(20.0f * dt));
}

void TPController::UpdateTargetDirection(engine::Transform* referenceTransform) {
    if (referenceTransform == nullptr) {
        // The keepDirection setting freezes the direction only when there is no reference
        // transform; with one, the direction is recomputed on each call.
        if (!keepDirection)
            targetDirection = {horizontal, 0.0f, vertical};
        return;
    }
    Vector3 fwd = referenceTransform->Forward();
    // Without its vertical part, a reference that looks down does not aim the movement into the
    // ground.
    fwd.y = 0.0f;
    const Vector3 rgt = referenceTransform->Right();
    targetDirection = rgt * horizontal + fwd * vertical;
}

void TPController::RotateWithAnotherTransform(engine::Transform* referenceTransform) {
    if (referenceTransform == nullptr)
        return;
    engine::Transform& t = GetTransform();
    const Quaternion aim = WithYawOf(t.Rotation(), referenceTransform->Rotation());
    t.SetRotation(
        Quaternion::Lerp(t.Rotation(), aim, strafeRotationSpeed * engine::Time::FixedDeltaTime()));
    // Holds the rotation reached by this call, whereas RotateToTarget stores the final aim there
    // before turning towards it.
    targetRotation = t.Rotation();
}

void TPController::RotateToTarget(engine::Transform* target) {
    if (target == nullptr)
        return;
    engine::Transform& t = GetTransform();
    const Quaternion look = Quaternion::LookRotation(target->Position() - t.Position());
    // Taking only the yaw keeps the character upright when the target stands higher or lower.
    targetRotation = WithYawOf(t.Rotation(), look);
    t.SetRotation(Quaternion::Lerp(t.Rotation(), targetRotation,
                                   strafeRotationSpeed * engine::Time::DeltaTime()));
}

// --- Ground -------------------------------------------------------------------------------------

void TPController::CheckGround() {
    // Must run first, as the decisions below compare the distance it stores. The grounded flag
    // still holds the previous result until it is reassigned further down.
    CheckGroundDistance();

    engine::RigidBody* body = characterRigidbody.Get();
    if (engine::CapsuleCollider* capsule = capsuleCollider.Get()) {
        const float m = GetMoveAmount();
        // In the air no friction, so the body does not catch on walls; on the ground full friction
        // without input, so it stands still on a slope, and low friction while moving.
        const std::shared_ptr<engine::PhysicMaterial>& material =
            !isGrounded ? slippyPhysics : (m == 0.0f ? maxFrictionPhysics : frictionPhysics);
        // Assigning is only needed on a change; the physics scene rebuilds the contact rule then.
        if (capsule->SharedMaterial() != material)
            capsule->SetSharedMaterial(material);
    }
    if (body == nullptr)
        return;

    Vector3 flat = body->Velocity();
    flat.y = 0.0f;
    const float hs = Mathf::Clamp01(Mathf::RoundHalfEven(flat.Magnitude(), 2));
    // A moving character gets the other threshold for losing the ground. A horizontal velocity of
    // (0.2, 0.1) has length 0.22 after rounding and still uses groundMinDistance.
    const float checkDistance = hs > 0.25f ? groundMaxDistance : groundMinDistance;

    // Done before the extra gravity because a successful step sets the whole velocity, and the
    // pull would work against the climb.
    const bool stepping = StepOffset();

    const float dt = engine::Time::DeltaTime();
    const Vector3 up = GetTransform().Up();
    if (groundDistance <= 0.05f) {
        // Set before Sliding, which may take it back; the step test inside Sliding fails for a
        // character that is not grounded.
        isGrounded = true;
        Sliding();
        return;
    }
    if (groundDistance >= checkDistance) {
        isGrounded = false;
        verticalVelocity = body->Velocity().y;
        // The pull acts along the character's up axis, so extraGravity has to be negative to press
        // downwards. It is left out during the jump timer so as not to counter the jump velocity.
        if (!stepping && !isJumping)
            body->SetVelocity(body->Velocity() + up * (extraGravity * dt));
        return;
    }
    // Between contact and the threshold the grounded flag keeps its former value, which prevents
    // flicker, and twice the extra gravity draws the body back to the ground.
    if (!stepping && !isJumping)
        body->SetVelocity(body->Velocity() + up * (2.0f * extraGravity * dt));
}

void TPController::CheckGroundDistance() {
    const engine::CapsuleCollider* capsule = capsuleCollider.Get();
    if (capsule == nullptr)
        return;
    const float r = capsule->Radius();
    const Vector3 p = GetTransform().Position();
    // Stays at 10 if both casts miss, meaning no ground within reach; groundHit then still
    // describes the last ground found.
    float d = 10.0f;

    engine::RaycastHit hit;
    // Starts at half the standing height and reaches 2 m below the position, so the distance turns
    // negative when the ground lies above the position.
    if (engine::Physics::Raycast(p + Vector3::up * (0.5f * colliderHeight), Vector3::down, hit,
                                 0.5f * colliderHeight + 2.0f, groundLayer.value)) {
        groundHit = hit;
        d = p.y - hit.point.y;
    }
    // The sphere finds edges beside the centre line that the ray passes by. It is slightly thinner
    // than the capsule, so standing on flat ground it travels a tenth of the radius, which is
    // subtracted again: with a radius of 0.3 m it moves 0.03 m and the distance is 0. The smaller
    // of both results counts.
    if (engine::Physics::SphereCast(p + Vector3::up * r, 0.9f * r, Vector3::down, hit, r + 2.0f,
                                    groundLayer.value)) {
        groundHit = hit;
        if (d > hit.distance - 0.1f * r)
            d = hit.distance - 0.1f * r;
    }
    // Rounding to centimetres steadies the comparisons: 0.054 becomes 0.05 and still counts as
    // contact.
    groundDistance = Mathf::RoundHalfEven(d, 2);
}

float TPController::GroundAngle() const {
    return Vector3::Angle(groundHit.normal, Vector3::up);
}

void TPController::Sliding() {
    const engine::Transform& t = GetTransform();
    // Remains 0 if the ray below the character finds nothing, which rules out sliding.
    float a2 = 0.0f;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(t.Position(), -t.Up(), hit, 1.0f, groundLayer.value))
        a2 = Vector3::Angle(Vector3::up, hit.normal);

    // Cast normals wobble by about a ten-thousandth of a degree from frame to frame; measured
    // angles within this slack of a bound count as on it, so that a ramp built at exactly the
    // limit + 1 (or at 85) degrees does not flicker between sliding and standing.
    constexpr float ANGLE_SLACK = 0.01f;  // degrees
    const float angle = GroundAngle();
    const float limit = slopeLimit + 1.0f + ANGLE_SLACK;
    const float steepest = 85.0f + ANGLE_SLACK;
    // Both normals must be steep, because the sphere can report a steep one at the edge of a step
    // whose surface is flat. With a limit of 45 degrees, sliding starts just above 46. StepOffset
    // comes last since it changes the velocity when it succeeds, so it may only run once
    // everything else holds.
    if (angle > limit && angle <= steepest && a2 <= steepest && a2 > limit &&
        groundDistance <= 0.05f && !StepOffset()) {
        isSliding = true;
        // Sliding counts as not grounded, which blocks jumping and makes the next ground check
        // choose the frictionless material.
        isGrounded = false;
        if (engine::RigidBody* body = characterRigidbody.Get()) {
            Vector3 v = body->Velocity();
            // Steeper means faster, up to 10 m/s: with a limit of 45 and a slidingSpeed of 1, a
            // slope of 50 degrees gives 5 m/s and one of 60 is capped.
            v.y = -Mathf::Clamp((angle - slopeLimit) * slidingSpeed, 0.0f, 10.0f);
            body->SetVelocity(v);
        }
        return;
    }
    isSliding = false;
    isGrounded = true;
}

bool TPController::StepOffset() {
    const float m = GetMoveAmount();
    // The root makes the bound a move amount of 0.01, so practically any input may climb. A result
    // of true tells the caller that the body's velocity has been replaced.
    if (std::sqrt(m) < 0.1f || !isGrounded)
        return false;
    const engine::CapsuleCollider* capsule = capsuleCollider.Get();
    engine::RigidBody* body = characterRigidbody.Get();
    if (capsule == nullptr || body == nullptr)
        return false;
    const engine::Transform& t = GetTransform();
    const bool strafe = locomotionType == LocomotionType::Strafe;
    // Looks where the character is heading: when strafing that is the combined input direction,
    // otherwise straight ahead.
    const Vector3 u = strafe && m > 0.0f
                          ? (t.Right() * direction + t.Forward() * speed).Normalized()
                          : t.Forward();
    const Vector3 p = t.Position();
    // The ray drops from the highest climbable level just outside the capsule and ends at the
    // lowest one. With an end of 0.45 and a start of 0.05, only surfaces between 5 and 45 cm above
    // the position are found.
    const Vector3 origin = p + Vector3{0.0f, stepOffsetEnd, 0.0f} + u * (capsule->Radius() + 0.05f);

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, Vector3::down, hit, stepOffsetEnd - stepOffsetStart,
                                  groundLayer.value))
        return false;
    if (!hit.collider || hit.collider->IsTrigger())
        return false;
    if (hit.point.y < p.y || hit.point.y > p.y + stepOffsetEnd)
        return false;

    const float k = strafe ? Mathf::Clamp01(m) : Mathf::Clamp(speed, -1.0f, 1.0f);
    Vector3 s = hit.point - p;
    if (!strafe)
        s = s.Normalized();
    // Pushes along the line from the position to the step's surface, so forwards and upwards
    // together. The minimum of 1 keeps the climb going while the stored velocity is still 0. In
    // free movement, a stepSmooth of 2, a k of 0.5 and a velocity of 3 give 3 m/s.
    body->SetVelocity(s * (stepSmooth * k * Mathf::Max(velocity, 1.0f)));
    return true;
}

// --- Jump and air -------------------------------------------------------------------------------

void TPController::Jump() {
    if (!isGrounded || isJumping)
        return;
    // Only starts the timer; the upward velocity follows in AirUpdate, later in the same frame
    // when the call came from ReadInput. A character without an animator therefore still jumps.
    isJumping = true;
    jumpCounter = jumpTimer;
    engine::Animator* a = animator.Get();
    if (a == nullptr)
        return;
    if (GetVelocity().Magnitude() < 1.0f)
        a->CrossFadeInFixedTime(JumpStateHash, 0.1f);
    else
        a->CrossFadeInFixedTime(JumpInMoveStateHash, 0.2f);
}

void TPController::AirUpdate() {
    if (!isJumping)
        return;
    // Even the frame in which the timer runs out still gets the jump velocity. With a timer of
    // 0.25 s and frames of 0.1 s, three frames push upwards; a timer of 0 gives one. Afterwards
    // gravity alone shapes the arc.
    jumpCounter -= engine::Time::DeltaTime();
    if (jumpCounter <= 0.0f) {
        jumpCounter = 0.0f;
        isJumping = false;
    }
    if (engine::RigidBody* body = characterRigidbody.Get()) {
        Vector3 v = body->Velocity();
        v.y = jumpHeight;
        body->SetVelocity(v);
    }
}

bool TPController::GetJumpFwdCondition() const {
    const engine::CapsuleCollider* capsule = capsuleCollider.Get();
    if (capsule == nullptr)
        return true;
    const engine::Transform& t = GetTransform();
    const float height = capsule->Height();
    // The cast runs between the ends of the capsule with half its radius, so the walls and floor
    // the character already touches are less likely to count as obstacles. True means that nothing
    // of the ground layer lies within 0.6 m ahead, or that there is no capsule to test with.
    const Vector3 p1 = t.Position() + capsule->Center() - Vector3::up * (height * 0.5f);
    const Vector3 p2 = p1 + Vector3::up * height;
    return engine::Physics::CapsuleCastAll(p1, p2, capsule->Radius() * 0.5f, t.Forward(),
                                           jumpFwdHits, 0.6f, groundLayer.value) == 0;
}

void TPController::AirControlProcessing() {
    // With an obstacle ahead the velocity is left alone; driving on against a wall could hold the
    // character there instead of letting it fall.
    if (isGrounded || !GetJumpFwdCondition())
        return;
    engine::RigidBody* body = characterRigidbody.Get();
    if (body == nullptr)
        return;
    const engine::Transform& t = GetTransform();
    const Vector3 forward = t.Forward();
    const Vector3 right = t.Right();
    Vector3 v;
    if (airControl) {
        v = forward * (Mathf::Clamp(speed, -1.0f, 1.0f) * airValue);
        if (locomotionType == LocomotionType::Strafe)
            v = v + right * (airValue * Mathf::Clamp(direction, -1.0f, 1.0f));
    } else {
        // Without air control only the signs of the input matter, and a vertical input of 0 counts
        // as forwards. The sideways part is added at full size: an airValue of 3 with input to the
        // right gives 3 m/s on both axes, about 4.2 overall.
        Vector3 w = vertical >= 0.0f ? forward : -forward;
        if (horizontal > 0.0f)
            w = w + right;
        else if (horizontal < 0.0f)
            w = w - right;
        v = w * airValue;
    }
    // Keeps the vertical velocity, so steering affects neither the rise nor the fall.
    body->SetVelocity({v.x, body->Velocity().y, v.z});
}

// --- Crouch -------------------------------------------------------------------------------------

engine::Vector3 TPController::GetPlayerCenter() const {
    const engine::CapsuleCollider* capsule = capsuleCollider.Get();
    return capsule ? capsule->WorldBounds().center : GetTransform().Position();
}

void TPController::CrouchProcessing() {
    engine::CapsuleCollider* capsule = capsuleCollider.Get();
    if (TPCInput::GetButtonDown(INC::CROUCH)) {
        if (!isCrouching) {
            isCrouching = true;
        } else {
            engine::RaycastHit hit;
            // Standing up needs free space above. If something is in the way the character stays
            // crouched, and the button must be pressed again later.
            if (!engine::Physics::Raycast(GetPlayerCenter(), Vector3::up, hit, colliderHeight,
                                          engine::Physics::DEFAULT_RAYCAST_LAYERS))
                isCrouching = false;
        }
    }
    if (capsule == nullptr)
        return;
    // A ratio of heights: a value past (0, 1] (or NaN) from a file would write an absurd or
    // infinite height into the capsule and move the character by it.
    const float amplitude = std::isfinite(crouchAmplitude)
                                ? Mathf::Clamp(crouchAmplitude, MIN_CROUCH_AMPLITUDE, 1.0f)
                                : 1.0f;
    // Height and centre shrink by the same ratio, which keeps the lower end in place: 1.8 m with
    // its centre at 0.9 becomes 0.9 m with its centre at 0.45 at a ratio of 0.5, and the bottom
    // stays at 0.
    const float targetHeight = isCrouching ? colliderHeight * amplitude : colliderHeight;
    const float targetCenter = isCrouching ? amplitude * wasColliderCenter : wasColliderCenter;
    const float t = crouchRate * engine::Time::DeltaTime();
    const float h0 = capsule->Height();
    const float height = Mathf::Lerp(h0, targetHeight, t);
    capsule->SetHeight(height);
    capsule->SetCenter({0.0f, Mathf::Lerp(capsule->Center().y, targetCenter, t), 0.0f});

    engine::Transform& transform = GetTransform();
    Vector3 p = transform.Position();
    // Moves the character by half of this frame's height change, scaled by t once more: growing by
    // 0.1 m at a t of 0.1 lifts it by 5 mm. At the target height the change is 0 and so is the
    // shift.
    p.y = Mathf::Lerp(p.y, p.y + (height - h0) * 0.5f, t);
    transform.SetPosition(p);
}

// --- Materials and switching --------------------------------------------------------------------

void TPController::CreatePhysicMaterial() {
    auto make = [](std::string_view name, float friction, engine::PhysicMaterialCombine combine) {
        auto material = std::make_shared<engine::PhysicMaterial>();
        material->name = name;
        material->staticFriction = friction;
        material->dynamicFriction = friction;
        material->frictionCombine = combine;
        return material;
    };
    // The combine mode determines what remains of the ground's own friction. On a floor of 0.6
    // these modes yield 0.15 by multiplying, 1 by taking the maximum and 0 by taking the minimum.
    frictionPhysics = make(FRICTION_PHYSICS, 0.25f, engine::PhysicMaterialCombine::Multiply);
    maxFrictionPhysics = make(MAX_FRICTION_PHYSICS, 1.0f, engine::PhysicMaterialCombine::Maximum);
    slippyPhysics = make(SLIPPY_PHYSICS, 0.0f, engine::PhysicMaterialCombine::Minimum);
}

void TPController::Enabled(bool enabled) {
    SetEnabled(enabled);
    if (engine::RigidBody* body = characterRigidbody.Get()) {
        // The velocity is cleared while the body is still dynamic, before it is taken out of the
        // simulation, so no old motion resumes when the controller is switched on again.
        if (!enabled)
            body->SetVelocity(Vector3::zero);
        body->SetIsKinematic(!enabled);
    }
    // Otherwise the animator would keep the last speed and go on showing a moving character.
    if (!enabled && animatorHandler)
        animatorHandler->ResetParameters();
}

}  // namespace Tarnwick::Runtime
