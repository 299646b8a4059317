/*
 * Splits its work between two engine hooks that meet in leftFootY and rightFootY. OnIKPass probes
 * the ground, hands the foot, look and hand goals to the animator and records the height of each
 * foot target; OnFrame turns the difference of those heights into a collider height for the
 * controller. Both hooks do nothing without an animator or while ikIsActive is off, and the
 * processing steps rely on that check when they use the animator.
 */
#include "game/character/CharacterIKSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace Tarnwick::Runtime {

using engine::AvatarIKGoal;
using engine::Quaternion;
using engine::Vector3;

void CharacterIKSystem::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    animator = self.GetComponent<engine::Animator>();
    controller = self.GetComponent<IController>();
    characterRigidbody = self.GetComponent<engine::RigidBody>();
    // This height is the baseline for HandleColliderOffset. It is read once, at creation, because
    // the controller is told to change its collider height later.
    if (const auto* capsule = self.GetComponent<engine::CapsuleCollider>())
        cacheColliderHeight = capsule->Height();
}

void CharacterIKSystem::OnFrame() {
    if (animator && ikIsActive)
        HandleColliderOffset();
}

void CharacterIKSystem::OnIKPass(int layerIndex) {
    (void)layerIndex;
    if (!animator || !ikIsActive)
        return;
    FootIKProcessing();
    UpperBodyIKProcessing();
    HandsIKProcessing();
}

// The 0.8 keeps the divisor above zero at rest. Without a rigid body the speed counts as zero,
// which gives the standing value of 1.25.
float CharacterIKSystem::GetStateBasedLegDistance() const {
    const Vector3 velocity = characterRigidbody ? characterRigidbody->Velocity() : Vector3::zero;
    return 1.0f / (GetPlaneSpeed(velocity) + 0.8f);
}

float CharacterIKSystem::GetPlaneSpeed(const Vector3& velocity) {
    return Vector3(velocity.x, 0.0f, velocity.z).Magnitude();
}

// Projecting the character's forward direction onto the ground plane gives a heading that lies in
// the slope. The x and z angles are taken from that pose, and only the y angle comes from the
// animated foot.
Quaternion CharacterIKSystem::GetFootRotation(const engine::Transform& foot,
                                              const engine::RaycastHit& hit) const {
    const Vector3 forward = Vector3::ProjectOnPlane(GetTransform().Forward(), hit.normal);
    const Vector3 ground = Quaternion::LookRotation(forward, hit.normal).EulerAngles();
    const Vector3 animated = foot.Rotation().EulerAngles();
    return Quaternion::Euler(ground.x, animated.y, ground.z);
}

Vector3 CharacterIKSystem::GetFootPosition(const engine::RaycastHit& hit) const {
    return hit.point + Vector3(0.0f, footOffset, 0.0f);
}

// Starts above the foot so that ground already higher than the animated bone is still hit.
// Standing, with legDistance at 1.25, the probe runs from 1.5 m above the foot to 0.625 m below
// it; at 4.2 m/s it shrinks to 0.45 m above and 0.1 m below.
Vector3 CharacterIKSystem::GetFootOrigin(const Vector3& footPosition) const {
    return footPosition + Vector3::up * (legDistance + 0.25f);
}

Vector3 CharacterIKSystem::GetFootTarget(const Vector3& footPosition) const {
    return footPosition - Vector3::up * (0.5f * legDistance);
}

float CharacterIKSystem::GetFootDelta() const {
    return engine::Mathf::Abs(leftFootY - rightFootY);
}

void CharacterIKSystem::FootIKProcessing() {
    // Must come first: both ends of each foot's probe depend on legDistance.
    legDistance = GetStateBasedLegDistance();
    PlaceFoot(leftFoot.Get(), AvatarIKGoal::LeftFoot, leftFootY);
    PlaceFoot(rightFoot.Get(), AvatarIKGoal::RightFoot, rightFootY);
}

// Without a foot bone or a ground hit this returns before touching the animator, and footY keeps
// the height of the last hit, which GetFootDelta goes on using.
void CharacterIKSystem::PlaceFoot(engine::Transform* foot, AvatarIKGoal goal, float& footY) {
    if (!foot)
        return;
    const Vector3 p = foot->Position();
    engine::RaycastHit hit;
    // Trigger volumes (pickups, the character's own ragdoll shapes) are never stood on.
    if (!engine::Physics::Linecast(GetFootOrigin(p), GetFootTarget(p), hit, groundLayer.value,
                                   engine::QueryTriggerInteraction::Ignore))
        return;
    Vector3 target = GetFootPosition(hit);
    // While the body moves, a foot in mid-stride is lifted onto what it would sink into but
    // never pulled down to the ground: planting it would drag the swinging foot along the floor.
    if (IsMoving() && target.y < p.y)
        target.y = p.y;
    animator->SetIKPositionWeight(goal, 1.0f);
    animator->SetIKPosition(goal, target);
    // Stores the height after the lift above: a moving foot at 0.3 m over a ground target of 0.125
    // m records 0.3.
    footY = target.y;
    if (processFootRotation) {
        animator->SetIKRotationWeight(goal, 1.0f);
        animator->SetIKRotation(goal, GetFootRotation(*foot, hit));
    }
}

void CharacterIKSystem::UpperBodyIKProcessing() {
    const engine::Transform* target = lookTarget.Get();
    if (!target)
        return;
    animator->SetLookAtPosition(target->Position());
    animator->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}

// The goal is 1 only when both targets are set; one hand target alone leaves it at 0. Passing the
// current weight as the start eases it on from where it is, with a step of 7 * 0.02 = 0.14 for a
// 20 ms frame at the default rate.
void CharacterIKSystem::HandsIKProcessing() {
    const float goal = leftHandTarget && rightHandTarget ? 1.0f : 0.0f;
    handWeight =
        engine::Mathf::SmoothStep(handWeight, goal, handIKSmooth * engine::Time::DeltaTime());
    PlaceHand(leftHandTarget.Get(), AvatarIKGoal::LeftHand);
    PlaceHand(rightHandTarget.Get(), AvatarIKGoal::RightHand);
}

// A null target sends no goal for that hand. Position and rotation share handWeight, so the hand
// moves and turns onto its target together.
void CharacterIKSystem::PlaceHand(engine::Transform* target, AvatarIKGoal goal) {
    if (!target)
        return;
    animator->SetIKPositionWeight(goal, handWeight);
    animator->SetIKRotationWeight(goal, handWeight);
    animator->SetIKPosition(goal, target->Position());
    animator->SetIKRotation(goal, target->Rotation());
}

bool CharacterIKSystem::IsMoving() const {
    const Vector3 velocity = characterRigidbody ? characterRigidbody->Velocity() : Vector3::zero;
    return GetPlaneSpeed(velocity) >= STANDING_SPEED;
}

void CharacterIKSystem::HandleColliderOffset() {
    IController* c = controller.Get();
    if (!c)
        return;
    // Off the ground (sliding down a slope has no horizontal speed either, and in the air the
    // feet find nothing) the height is left as it is: changing it there would shift the body.
    if (!c->IsGrounded())
        return;
    // Both branches start from the cached height, so the reduction does not build up over frames.
    // With 1.8 m cached and the feet 0.1 m apart, the default amplifier gives 1.8 - 0.1 * 1.75 =
    // 1.625 m.
    if (!IsMoving()) {
        // The stance of the idle animation alone puts the feet a centimetre or so apart on a
        // slope; lowering the body for that would only make it bob.
        const float delta = GetFootDelta() < FOOT_DELTA_DEADBAND ? 0.0f : GetFootDelta();
        c->SetColliderHeight(cacheColliderHeight - delta * deltaAmplifier);
    } else
        c->SetColliderHeight(cacheColliderHeight);
}

void CharacterIKSystem::Describe(engine::TypeBuilder<CharacterIKSystem>& type) {
    using C = CharacterIKSystem;
    type.Setting("leftFoot", &C::leftFoot);
    type.Setting("rightFoot", &C::rightFoot);
    type.Setting("groundLayer", &C::groundLayer);
    type.Setting("footOffset", &C::footOffset).Unit("m").Range(0, 1);
    type.Setting("deltaAmplifier", &C::deltaAmplifier).Range(0, 10);
    type.Setting("colliderSmooth", &C::colliderSmooth).Range(0, 1000);
    type.Setting("processFootRotation", &C::processFootRotation);
    type.Setting("lookTarget", &C::lookTarget);
    type.Setting("weight", &C::weight).Range(0, 1);
    type.Setting("bodyWeight", &C::bodyWeight).Range(0, 1);
    type.Setting("headWeight", &C::headWeight).Range(0, 1);
    type.Setting("eyesWeight", &C::eyesWeight).Range(0, 1);
    type.Setting("clampWeight", &C::clampWeight).Range(0, 1);
    type.Setting("leftHandTarget", &C::leftHandTarget);
    type.Setting("rightHandTarget", &C::rightHandTarget);
    type.Setting("handIKSmooth", &C::handIKSmooth).Unit("1/s").Range(0, 1000);
    type.Setting("ikIsActive", &C::ikIsActive);
    type.State("animator", &C::animator);
    type.State("controller", &C::controller);
    type.State("characterRigidbody", &C::characterRigidbody);
    type.State("leftFootY", &C::leftFootY).Unit("m");
    type.State("rightFootY", &C::rightFootY).Unit("m");
    type.State("cacheColliderHeight", &C::cacheColliderHeight).Unit("m");
    type.State("legDistance", &C::legDistance);
    type.State("handWeight", &C::handWeight);
    type.Method("GetStateBasedLegDistance", &C::GetStateBasedLegDistance);
    type.Method("GetFootDelta", &C::GetFootDelta);
}

}  // namespace Tarnwick::Runtime
