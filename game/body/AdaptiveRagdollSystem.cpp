/*
 * Switches a character between animation and a physics-driven ragdoll, and back by getting up.
 * OnCreate collects bones, bodies and joints and sets usable, without which the hooks do nothing.
 * RagdollIn hands the bones to physics and RagdollOut allows recovery; OnPhysicsStep then waits
 * for the hips to rest and calls GetUp, after which OnLateFrame blends the lying pose into the
 * animated one. timeCache serves twice: it holds the moment of the fall while down and the end of
 * the stand-up afterwards. Joint easing runs beside these states, record by record.
 */
#include "game/body/AdaptiveRagdollSystem.h"

#include <cstdint>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/TPCamera.h"
#include "game/character/IController.h"
#include "game/character/TPController.h"

namespace Tarnwick::Runtime {

using engine::HumanBodyBones;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float WIDE_LIMIT = 177.0f;  // degrees: a joint eased from this is all but free

// Every transform of the hierarchy under and including `t` whose object is active, depth first.
void CollectTransforms(Transform& t, std::vector<TransformComponent>& out) {
    // An inactive object ends the walk for its whole subtree, so its bones take no part in
    // blending.
    if (!t.GetSceneObject().ActiveInHierarchy())
        return;
    out.emplace_back(&t);
    for (Transform* child : t.Children())
        CollectTransforms(*child, out);
}

// Works on a copy, so the other fields of the limit stay as they were and just the angle changes.
engine::SoftJointLimit WithAngle(engine::SoftJointLimit limit, float angle) {
    limit.limit = angle;
    return limit;
}

}  // namespace

AdaptiveRagdollSystem::AdaptiveRagdollSystem() = default;
AdaptiveRagdollSystem::~AdaptiveRagdollSystem() = default;

float AdaptiveRagdollSystem::Now() const {
    return static_cast<float>(engine::Time::GameTime());
}

// The interface pointer is raw; controllerComponent refers to the same object and tells whether it
// can still be used. Callers have to cope with null.
IController* AdaptiveRagdollSystem::GetControllerInterface() const {
    return controllerComponent ? controller : nullptr;
}

void AdaptiveRagdollSystem::OnCreate() {
    engine::SceneObject& object = GetSceneObject();
    animator.Reset(object.GetComponent<engine::Animator>());
    // The first component that implements IController wins. It is kept twice, once as the
    // interface for calls and once as a component reference for GetControllerInterface and the
    // camera search.
    for (const auto& c : object.Components()) {
        if (auto* i = dynamic_cast<IController*>(c.get())) {
            controller = i;
            controllerComponent.Reset(c.get());
            break;
        }
    }
    characterCollider.Reset(object.GetComponent<engine::Collider>());

    // What the ragdoll cannot do without, named in one message.
    std::string missing;
    auto lack = [&missing](const char* what) {
        if (!missing.empty())
            missing += ", ";
        missing += what;
    };
    engine::Animator* anim = animator.Get();
    if (anim == nullptr) {
        lack("an Animator");
    } else {
        hipsTransform.Reset(anim->GetBoneTransform(HumanBodyBones::Hips));
        leftUpperLeg.Reset(anim->GetBoneTransform(HumanBodyBones::LeftUpperLeg));
        rightUpperLeg.Reset(anim->GetBoneTransform(HumanBodyBones::RightUpperLeg));
        head.Reset(anim->GetBoneTransform(HumanBodyBones::Head));
        if (!hipsTransform)
            lack("the hips bone");
        if (!leftUpperLeg)
            lack("the left upper leg bone");
        if (!rightUpperLeg)
            lack("the right upper leg bone");
        if (!head)
            lack("the head bone");
    }
    // Without hips there is nothing to search, and the missing bone has been noted above, so the
    // body is not reported as a second lack.
    if (Transform* hips = hipsTransform.Get()) {
        hipsRigidbody.Reset(hips->GetSceneObject().GetComponent<engine::RigidBody>());
        if (!hipsRigidbody)
            lack("a RigidBody on the hips");
    }
    if (controller == nullptr)
        lack("a character controller (IController)");

    std::vector<engine::RigidBody*> bodies;
    object.GetComponentsInChildren<engine::RigidBody>(bodies, true);
    rigidbodyComponents.reserve(bodies.size());
    for (engine::RigidBody* body : bodies) {
        if (&body->GetTransform() == &GetTransform())
            continue;  // the character's own body
        engine::SceneObject& bodyObject = body->GetSceneObject();
        engine::Collider* collider = bodyObject.GetComponent<engine::Collider>();
        // A bone's collider may sit on a child turned to fit it, found by name: for a bone called
        // Hips that is Hips_ColliderRotator. If neither exists the record keeps a null collider,
        // which later loops skip.
        if (collider == nullptr) {
            if (Transform* rotator =
                    bodyObject.GetTransform().Find(bodyObject.Name() + "_ColliderRotator"))
                collider = rotator->GetSceneObject().GetComponent<engine::Collider>();
        }
        rigidbodyComponents.emplace_back(body, bodyObject.GetComponent<engine::CharacterJoint>(),
                                         collider);
    }
    if (rigidbodyComponents.empty())
        lack("ragdoll bodies");
    // While animated the bones are triggers lying inside the capsule and inside each other: as
    // one group they form no pairs among themselves (nothing listens to those reports, and with
    // many characters they cost more than the rest of the physics step).
    const std::uint64_t group = object.InstanceId();
    if (engine::Collider* own = characterCollider.Get())
        own->SetTriggerGroup(group);
    for (RigidbodyComponent& record : rigidbodyComponents)
        if (engine::Collider* collider = record.GetCollider())
            collider->SetTriggerGroup(group);

    transformComponents.clear();
    // The list is taken once. It includes the root itself, and transforms added to the character
    // later are not blended.
    CollectTransforms(GetTransform(), transformComponents);

    // Hashed here once, so that GetUp need not hash the names at every recovery.
    getUpFromBackStateHash = engine::Animator::StringToHash(getUpFromBackStateName);
    getUpFromBellyStateHash = engine::Animator::StringToHash(getUpFromBellyStateName);
    // One buffer serves both Raycast and GetDistanceToFloor; each call overwrites the hits of the
    // one before.
    hits.reserve(32);

    // A single lack is enough to switch the ragdoll off for good. GetUp and its helpers use the
    // hips, legs and head without null checks and depend on this.
    usable = missing.empty();
    if (!usable)
        engine::DebugLog::Error("AdaptiveRagdollSystem on \"" + object.Path() + "\": missing " +
                                missing + "; the character stays animated");
}

void AdaptiveRagdollSystem::OnStart() {
    if (!usable)
        return;
    FindCamera();
    // Puts the bones into their animated state, kinematic and triggers, and switches the
    // controller on.
    ActivateRagdollParts(false);
}

void AdaptiveRagdollSystem::FindCamera() {
    // A camera set beforehand is kept, and the search through the world is made once even if it
    // finds nothing.
    if (cameraSystem || cameraLookedUp)
        return;
    cameraLookedUp = true;
    std::vector<TPCamera*> cameras;
    engine::World::Current().FindObjectsOfType<TPCamera>(cameras);
    for (TPCamera* camera : cameras) {
        // The cast brings both sides to the same base type, so the comparison is about the same
        // object and not about two interface pointers into it.
        if (camera->GetTargetController() != nullptr &&
            static_cast<engine::Component*>(camera->GetTargetController()) ==
                controllerComponent.Get()) {
            cameraSystem.Reset(camera);
            return;
        }
    }
}

// --- IRagdoll ----------------------------------------------------------------------------------

bool AdaptiveRagdollSystem::Raycast(const engine::Ray& ray, engine::RaycastHit& hit,
                                    float distance) {
    engine::Physics::RaycastAll(ray, hits, distance);
    Transform& root = GetTransform();
    Transform& top = root.GetRoot();
    for (const engine::RaycastHit& h : hits) {
        Transform* t = h.GetTransform();
        // Accepts a hit on any transform under the same topmost parent except the character's own,
        // so its capsule is passed over while a limb counts. The first such hit in the order of
        // the list is returned.
        if (t != nullptr && t != &root && &t->GetRoot() == &top) {
            hit = h;
            return true;
        }
    }
    // A miss overwrites the caller's hit, so no old data remains in it.
    hit = engine::RaycastHit{};
    return false;
}

void AdaptiveRagdollSystem::AddExtraMove(Vector3 move) {
    if (!IsRagdolled())
        return;
    // The vertical part is dropped, so steering cannot slow or speed up the fall. As a velocity
    // change it acts alike on light and heavy limbs and pushes the body as a whole.
    const Vector3 change(move.x * AIR_SPEED / 100.0f, 0.0f, move.z * AIR_SPEED / 100.0f);
    for (RigidbodyComponent& record : rigidbodyComponents)
        if (engine::RigidBody* body = record.GetRigidBody())
            body->AddForce(change, engine::ForceMode::VelocityChange);
}

// BlendToAnim is not included: from GetUp onwards the character no longer counts as ragdolled,
// though it cannot move yet.
bool AdaptiveRagdollSystem::IsRagdolled() const {
    return ragdollState == RagdollState::WaitStablePosition ||
           ragdollState == RagdollState::Ragdolled;
}

// Switching on takes effect at once, while switching off merely permits getting up, which follows
// when the body has come to rest.
void AdaptiveRagdollSystem::IsRagdolled(bool value) {
    if (value)
        RagdollIn();
    else
        RagdollOut();
}

Vector3 AdaptiveRagdollSystem::GetVelocity() const {
    if (ragdollState == RagdollState::Ragdolled) {
        if (engine::RigidBody* hips = hipsRigidbody.Get())
            return hips->Velocity();
    }
    IController* c = GetControllerInterface();
    return c != nullptr ? c->GetVelocity() : Vector3::zero;
}

// --- Hooks -------------------------------------------------------------------------------------

void AdaptiveRagdollSystem::OnPhysicsStep() {
    if (!usable)
        return;
    // Handled before the state checks, because a joint may still be easing after the character has
    // returned to animation.
    for (RigidbodyComponent& record : rigidbodyComponents)
        if (record.easing.phase == RigidbodyComponent::Easing::WaitPhysicsStep)
            FinishJointEasing(record);

    if (ragdollState == RagdollState::Animated) {
        IController* c = GetControllerInterface();
        // The vertical speed counts in both directions, so a hard launch triggers this as well as
        // a fall. Horizontal running speed does not.
        if (c != nullptr && Mathf::Abs(c->GetVelocity().y) >= relativeVelocityLimit) {
            RagdollIn();
            // Called straight after RagdollIn, this moves on to WaitStablePosition, so the
            // character gets up by itself. A caller that sets IsRagdolled to true keeps it down
            // until it sets false.
            RagdollOut();
        }
        return;
    }
    if (ragdollState == RagdollState::WaitStablePosition) {
        engine::RigidBody* hips = hipsRigidbody.Get();
        // The delay counts from the fall and not from the moment of rest. With a standDelay of 2
        // and a fall at 10.0 the earliest rise is at 12.0; a body still tumbling then rises at the
        // first later step in which the hips are slower than REST_SPEED.
        if (hips != nullptr && hips->Velocity().Magnitude() < REST_SPEED && timeCache > 0.0f &&
            Now() - timeCache >= standDelay)
            GetUp();
    }
}

void AdaptiveRagdollSystem::OnCollisionEnter(const engine::Collision& collision) {
    // Hits while lying or getting up are ignored, so they do not restart the fall.
    if (!usable || !IsActiveAndEnabled() || ragdollState != RagdollState::Animated)
        return;
    if (collision.relativeVelocity.Magnitude() >= relativeVelocityLimit) {
        RagdollIn();
        RagdollOut();
    }
}

void AdaptiveRagdollSystem::OnFrame() {
    if (!usable)
        return;
    // Easing advances with frame time, while its last stage waits for a physics step.
    const float dt = engine::Time::DeltaTime();
    for (RigidbodyComponent& record : rigidbodyComponents)
        if (record.easing.phase == RigidbodyComponent::Easing::Easing)
            StepJointEasing(record, dt);
}

void AdaptiveRagdollSystem::OnLateFrame() {
    if (!usable)
        return;
    if (IController* c = GetControllerInterface()) {
        // GetUp switches the controller on through ActivateRagdollParts, although the stand-up
        // clip has just begun. The first branch below takes it back until the blend is over and
        // timeCache has passed; with a stand time of 0 it is not held at all.
        const bool ready = IsReadyToMove();
        // Only a controller this system switched off is switched back on: the pause panel or a
        // scene may hold it off for reasons of their own.
        if (ragdollState != RagdollState::Animated && !ready && c->Enabled()) {
            c->Enabled(false);
            controllerHeldOff_ = true;
        } else if (ragdollState == RagdollState::Animated && ready && controllerHeldOff_) {
            if (!c->Enabled())
                c->Enabled(true);
            controllerHeldOff_ = false;
        }
    }
    if (ragdollState == RagdollState::BlendToAnim)
        Blend();
    // The low framing lasts through the blend and the rest of the stand-up clip, whichever ends
    // later.
    if (cameraFramesBody_ && ragdollState == RagdollState::Animated && IsReadyToMove()) {
        cameraFramesBody_ = false;
        if (TPCamera* camera = cameraSystem.Get())
            camera->SetBodyFraming(false);
    }
}

void AdaptiveRagdollSystem::Blend() {
    // t runs from 0 at the start of getting up to 1 when the blend time is over, so w falls from
    // 1, the lying pose, to 0, pure animation. At w = 0.25 a quarter of the lying pose is left.
    const float t = Mathf::InverseLerp(ragdollingEndTime,
                                       ragdollingEndTime + RAGDOLL_TO_ANIMATION_BLEND_TIME, Now());
    const float w = Mathf::Clamp01(1.0f - t);  // weight of the ragdoll pose
    if (Transform* hips = hipsTransform.Get()) {
        const Vector3 current = hips->Position();
        // A position that differs from the one written last frame comes from the animator and
        // becomes the new target. An equal one is this method's own output; taking it as the
        // target would blend the result with itself.
        if ((storedHipsPositionPrivBlend - current).SqrMagnitude() >= 1e-10f)
            storedHipsPositionPrivAnim = current;  // the animator moved the hips
        storedHipsPositionPrivBlend =
            storedHipsPositionPrivAnim + (storedHipsPosition - storedHipsPositionPrivAnim) * w;
        hips->SetPosition(storedHipsPositionPrivBlend);
    }
    for (TransformComponent& record : transformComponents) {
        Transform* transform = record.GetTransform();
        if (transform == nullptr)
            continue;
        const Quaternion localRotation = transform->LocalRotation();
        // The same test for each bone: a dot product near 1 means that nobody has turned it since
        // the last write, so it is left alone. Otherwise the animator's fresh rotation is mixed
        // with the one stored on the ground.
        if (Quaternion::Dot(record.GetRotation(), localRotation) <= 0.999999f) {
            const Quaternion r = Quaternion::Slerp(localRotation, record.GetStoredRotation(), w);
            record.SetRotation(r);
            transform->SetLocalRotation(r);
        }
        const Vector3 localPosition = transform->LocalPosition();
        if ((record.GetPosition() - localPosition).SqrMagnitude() >= 1e-10f) {
            // Blended from the fresh animated position each time, and not from the last result, so
            // errors do not add up.
            const Vector3 p = Vector3::Slerp(localPosition, record.GetStoredPosition(), w);
            record.SetPosition(p);
            transform->SetLocalPosition(p);
        }
    }
    // The state changes after the writes above, so the last pass has already put down the unmixed
    // animated pose.
    if (w <= 0.0f)
        ragdollState = RagdollState::Animated;
}

bool AdaptiveRagdollSystem::IsReadyToMove() const {
    // While lying, timeCache is the time of the fall and thus past, so this returns true; it
    // returns false from GetUp until the stand-up time is over.
    return !(timeCache > Now());
}

// --- Switching ---------------------------------------------------------------------------------

void AdaptiveRagdollSystem::RagdollIn() {
    if (!usable)
        return;
    IController* c = GetControllerInterface();
    // Read before anything is switched off, because the ragdoll has to inherit the speed the
    // controller had at this moment.
    const Vector3 v = c != nullptr ? c->GetVelocity() : Vector3::zero;
    timeCache = Now();
    // Must precede the change of ragdollState: AutoUpdateTarget tells falling from getting up by
    // the state it finds.
    AutoUpdateTarget();
    CharacterColliderEnabled(false);
    ComponentsToDisableState(false);
    ActivateRagdollParts(true);
    // An animator left running would keep writing the bones that physics now moves.
    if (engine::Animator* anim = animator.Get())
        anim->SetEnabled(false);
    ragdollState = RagdollState::Ragdolled;
    // Comes after ActivateRagdollParts, since the bodies must no longer be kinematic to carry the
    // speed on.
    ApplyVelocity(v);
}

void AdaptiveRagdollSystem::RagdollOut() {
    // In any other state the call does nothing, so it cannot interrupt a blend or start one from
    // animation.
    if (ragdollState == RagdollState::Ragdolled)
        ragdollState = RagdollState::WaitStablePosition;
}

void AdaptiveRagdollSystem::GetUp() {
    // The state still says ragdolled here, which sends the camera back to the character's root.
    AutoUpdateTarget();
    CharacterColliderEnabled(true);
    const float now = Now();
    ragdollingEndTime = now;
    if (engine::Animator* anim = animator.Get())
        anim->SetEnabled(true);
    ragdollState = RagdollState::BlendToAnim;

    Transform& hips = *hipsTransform.Get();
    Transform& root = GetTransform();
    // Zeroing both makes the first Blend see the hips as moved, so it takes their current position
    // as the animated one.
    storedHipsPositionPrivAnim = Vector3::zero;
    storedHipsPositionPrivBlend = Vector3::zero;
    // Kept in world space and read before the root moves, so the blend starts where the body
    // actually lies.
    storedHipsPosition = hips.Position();
    Vector3 shift = hips.Position() - root.Position();
    // With the hips at (3, 0.4, 5), the root at (1, 1, 2) and the floor at 0 the shift becomes (2,
    // -1, 3), which puts the root at (3, 0, 5): on the floor below the hips.
    shift.y = GetDistanceToFloor(shift.y);
    MoveNodeWithoutChildren(shift);

    // Done after the move, because moving the root changes the local values of the hips. Stored
    // values keep the lying pose for the whole blend; the others follow what Blend last wrote.
    for (TransformComponent& record : transformComponents) {
        Transform* transform = record.GetTransform();
        if (transform == nullptr)
            continue;
        record.SetStoredRotation(transform->LocalRotation());
        record.SetRotation(transform->LocalRotation());
        record.SetStoredPosition(transform->LocalPosition());
        record.SetPosition(transform->LocalPosition());
    }

    float standTime = 0.0f;
    if (engine::Animator* anim = animator.Get()) {
        // The cross fade takes no time, as Blend does the smoothing itself. The side decides both
        // the clip and how long the controller is held off.
        if (CheckIfLieOnBack()) {
            anim->CrossFadeInFixedTime(getUpFromBackStateHash, 0.0f, 0);
            standTime = backStandTime;
        } else {
            anim->CrossFadeInFixedTime(getUpFromBellyStateHash, 0.0f);
            standTime = bellyStandTime;
        }
    }
    timeCache = now + standTime;
    // Makes the bones kinematic again so the animator can drive them. Running joint easings are
    // left to finish by themselves.
    ActivateRagdollParts(false);
    ComponentsToDisableState(true);
}

// Returns the signed height from the root to the floor, negative when the root stands above it. If
// the ray finds nothing the given value comes back, and the root then moves to the height of the
// hips.
float AdaptiveRagdollSystem::GetDistanceToFloor(float currentY) {
    Transform& root = GetTransform();
    const engine::Ray down(hipsTransform->Position(), Vector3::down);
    engine::Physics::RaycastAll(down, hits, Mathf::Infinity);
    float highest = std::numeric_limits<float>::lowest();
    bool found = false;
    for (const engine::RaycastHit& h : hits) {
        Transform* t = h.GetTransform();
        // The character's own colliders lie in the way of a ray from its hips and would pass for
        // the floor.
        if (t == nullptr || t == &root || t->IsChildOf(root))
            continue;
        // The ray points down from the hips, so the highest hit is the nearest surface below them,
        // in whatever order the hits arrive.
        if (h.point.y > highest) {
            highest = h.point.y;
            found = true;
        }
    }
    return found ? highest - root.Position().y : currentY;
}

void AdaptiveRagdollSystem::MoveNodeWithoutChildren(Vector3 shiftPos) {
    const Vector3 dir = GetRagdollDirection();
    Transform& hips = *hipsTransform.Get();
    Transform& root = GetTransform();
    // The hips are moved back first by what the root is about to move, so they end where they were
    // and the body does not jump.
    hips.SetPosition(hips.Position() - shiftPos);
    root.SetPosition(root.Position() + shiftPos);
    // Taken before the root turns, since both rotations need the old direction. The hips get the
    // opposite turn to cancel the root's, which keeps the lying pose unchanged while the root
    // faces the way the character will rise.
    const Vector3 from = root.Forward();
    root.SetRotation(Quaternion::FromToRotation(from, dir) * root.Rotation());
    hips.SetRotation(Quaternion::FromToRotation(dir, from) * hips.Rotation());
}

bool AdaptiveRagdollSystem::CheckIfLieOnBack() const {
    const Vector3 hips = hipsTransform->Position();
    Vector3 a = leftUpperLeg->Position() - hips;
    a.y = 0.0f;
    Vector3 b = rightUpperLeg->Position() - hips;
    b.y = 0.0f;
    // Seen from above, the turn brings the left leg onto the +x axis, and the side on which the
    // right leg falls gives the answer. With the left leg at (1,0,0), a right leg at (0,0,-1)
    // means on the back and one at (0,0,1) means on the belly.
    const Quaternion q = Quaternion::FromToRotation(a, Vector3::right);
    return (q * b).z < 0.0f;
}

Vector3 AdaptiveRagdollSystem::GetRagdollDirection() const {
    // Points from head to feet along the ground. Someone on the back sits up facing the feet,
    // someone on the belly rises facing the head: with the head at z = 2 and the hips at 0 the
    // result is (0,0,-1) or (0,0,1).
    Vector3 v = hipsTransform->Position() - head->Position();
    v.y = 0.0f;
    v = v.Normalized();
    return CheckIfLieOnBack() ? v : -v;
}

void AdaptiveRagdollSystem::ApplyVelocity(Vector3 predieVelocity) {
    // Every limb starts with the same speed, so the body flies on as a whole and is not pulled
    // apart at the joints.
    for (RigidbodyComponent& record : rigidbodyComponents)
        if (engine::RigidBody* body = record.GetRigidBody())
            body->SetVelocity(predieVelocity);
}

void AdaptiveRagdollSystem::ActivateRagdollParts(bool activate) {
    if (IController* c = GetControllerInterface()) {
        // Controller and ragdoll exclude each other. The flag records that this system switched
        // the controller off, which OnLateFrame needs before it may switch it on.
        c->Enabled(!activate);
        controllerHeldOff_ = activate;
    }
    for (RigidbodyComponent& record : rigidbodyComponents) {
        // Solid while ragdolled, a trigger while animated, so the bones do not push against the
        // capsule around them.
        if (engine::Collider* collider = record.GetCollider())
            collider->SetIsTrigger(!activate);
        engine::RigidBody* body = record.GetRigidBody();
        if (body == nullptr)
            continue;
        if (activate) {
            // The body is released before its joint is eased, so the first simulated step already
            // has the widened limits.
            body->SetIsKinematic(false);
            FixTransformAndEnableJoint(record);
        } else {
            body->SetIsKinematic(true);
        }
    }
}

void AdaptiveRagdollSystem::CharacterColliderEnabled(bool enabled) {
    // Off means it no longer stops anything: a trigger. Switching the component itself off and on
    // would make the physics world forget and rebuild the collider at every get-up.
    if (engine::Collider* collider = characterCollider.Get())
        collider->SetIsTrigger(!enabled);
}

void AdaptiveRagdollSystem::AutoUpdateTarget() {
    TPCamera* camera = cameraSystem.Get();
    if (camera == nullptr)
        return;
    // Both callers come here before they change the state, so not being ragdolled means that a
    // fall is about to begin.
    if (!IsRagdolled()) {
        Transform* target = cameraTarget ? cameraTarget.Get() : hipsTransform.Get();
        camera->UpdateTarget(target);
        // Lying, then getting up: framed low until the character stands (see OnLateFrame).
        camera->SetBodyFraming(true);
        cameraFramesBody_ = true;
    } else {
        camera->UpdateTarget(&GetTransform());
    }
}

void AdaptiveRagdollSystem::ComponentsToDisableState(bool enabled) {
    for (const engine::Ref<engine::Component>& ref : componentsToDisable)
        if (engine::Component* c = ref.Get())
            c->SetEnabled(enabled);
}

// --- Joint easing ------------------------------------------------------------------------------

void AdaptiveRagdollSystem::FixTransformAndEnableJoint(RigidbodyComponent& record) {
    engine::CharacterJoint* joint = record.GetJoint();
    // Off while an easing runs: a second activation within it leaves that one alone.
    if (joint == nullptr || !joint->AutoConfigureConnectedAnchor())
        return;
    RigidbodyComponent::EasingState& e = record.easing;
    // The limits are saved here because the easing overwrites them on the joint; FinishJointEasing
    // puts back these copies.
    e.highTwist = joint->HighTwistLimit();
    e.lowTwist = joint->LowTwistLimit();
    e.swing1 = joint->Swing1Limit();
    e.swing2 = joint->Swing2Limit();
    // Stays in use if the joint has no connected body; the anchor then does not move during the
    // easing.
    e.startConPosition = record.GetConnectedAnchorDefault();
    if (engine::RigidBody* connected = joint->ConnectedBody()) {
        // The animated pose may hold the bones apart from where the joint wants them. Starting
        // from their present offset, in the connected body's space, lets the anchor slide home
        // without a jerk.
        const Vector3 offset =
            record.GetRigidBody()->GetTransform().Position() - connected->GetTransform().Position();
        e.startConPosition = connected->GetTransform().InverseTransformVector(offset);
    }
    // Also serves as the mark of a running easing that the check above looks for.
    joint->SetAutoConfigureConnectedAnchor(false);
    e.t = 0.0f;
    e.phase = RigidbodyComponent::Easing::Easing;
    // Written at once, because a physics step may come before the next frame.
    WriteEasing(record, 0.0f);
}

void AdaptiveRagdollSystem::WriteEasing(RigidbodyComponent& record, float t) {
    engine::CharacterJoint* joint = record.GetJoint();
    if (joint == nullptr)
        return;
    const RigidbodyComponent::EasingState& e = record.easing;
    t = Mathf::Clamp01(t);
    // At t = 0 the anchor is where the bones are now, at t = 1 it is at its default.
    joint->SetConnectedAnchor(e.startConPosition +
                              (record.GetConnectedAnchorDefault() - e.startConPosition) * t);
    // A limit of 20 degrees runs from 177 over 98.5 at t = 0.5 down to 20.
    joint->SetHighTwistLimit(
        WithAngle(e.highTwist, WIDE_LIMIT + (e.highTwist.limit - WIDE_LIMIT) * t));
    // The lower limit is negative, so it closes from the other side: -40 goes from -177 over
    // -108.5 to -40.
    joint->SetLowTwistLimit(
        WithAngle(e.lowTwist, -WIDE_LIMIT + (e.lowTwist.limit + WIDE_LIMIT) * t));
    joint->SetSwing1Limit(WithAngle(e.swing1, WIDE_LIMIT + (e.swing1.limit - WIDE_LIMIT) * t));
    joint->SetSwing2Limit(WithAngle(e.swing2, WIDE_LIMIT + (e.swing2.limit - WIDE_LIMIT) * t));
}

void AdaptiveRagdollSystem::StepJointEasing(RigidbodyComponent& record, float dt) {
    RigidbodyComponent::EasingState& e = record.easing;
    // A frame longer than JOINT_EASING_TIME completes the easing in one go.
    e.t += dt / JOINT_EASING_TIME;
    if (e.t >= 1.0f) {
        if (engine::CharacterJoint* joint = record.GetJoint())
            joint->SetConnectedAnchor(record.GetConnectedAnchorDefault());
        // Just the anchor is set to its final value here. The limits stay as last written until
        // the next physics step restores them.
        e.phase = RigidbodyComponent::Easing::WaitPhysicsStep;
        return;
    }
    WriteEasing(record, e.t);
}

void AdaptiveRagdollSystem::FinishJointEasing(RigidbodyComponent& record) {
    RigidbodyComponent::EasingState& e = record.easing;
    // Cleared before the joint is looked at, so a record whose joint has gone does not come back
    // at each step.
    e.phase = RigidbodyComponent::Easing::None;
    engine::CharacterJoint* joint = record.GetJoint();
    if (joint == nullptr)
        return;
    // Switching this on again also lets the next activation start a new easing.
    joint->SetAutoConfigureConnectedAnchor(true);
    joint->SetHighTwistLimit(e.highTwist);
    joint->SetLowTwistLimit(e.lowTwist);
    joint->SetSwing1Limit(e.swing1);
    joint->SetSwing2Limit(e.swing2);
}

// --- Description -------------------------------------------------------------------------------

void AdaptiveRagdollSystem::Describe(engine::TypeBuilder<AdaptiveRagdollSystem>& type) {
    type.Implements("IRagdoll");
    // Settings are the values adjusted per character, while the State entries further down expose
    // what the running system works out for itself.
    type.Setting("relativeVelocityLimit", &AdaptiveRagdollSystem::relativeVelocityLimit)
        .Unit("m/s")
        .Range(0, 1000);
    type.Setting("standDelay", &AdaptiveRagdollSystem::standDelay).Unit("s").Range(0, 3600);
    type.Setting("getUpFromBellyStateName", &AdaptiveRagdollSystem::getUpFromBellyStateName);
    type.Setting("getUpFromBackStateName", &AdaptiveRagdollSystem::getUpFromBackStateName);
    type.Setting("bellyStandTime", &AdaptiveRagdollSystem::bellyStandTime).Unit("s").Range(0, 3600);
    type.Setting("backStandTime", &AdaptiveRagdollSystem::backStandTime).Unit("s").Range(0, 3600);
    type.Setting("cameraSystem", &AdaptiveRagdollSystem::cameraSystem);
    type.Setting("cameraTarget", &AdaptiveRagdollSystem::cameraTarget);
    type.Setting("componentsToDisable", &AdaptiveRagdollSystem::componentsToDisable);
    type.State("ragdollState", &AdaptiveRagdollSystem::ragdollState);
    type.State("timeCache", &AdaptiveRagdollSystem::timeCache).Unit("s");
    type.State("ragdollingEndTime", &AdaptiveRagdollSystem::ragdollingEndTime).Unit("s");
    type.State("storedHipsPosition", &AdaptiveRagdollSystem::storedHipsPosition);
    // IsRagdolled is both a getter and a setter, so the cast picks the const one. The lambda below
    // does the same for the setter.
    type.State("isRagdolled", static_cast<bool (AdaptiveRagdollSystem::*)() const>(
                                  &AdaptiveRagdollSystem::IsRagdolled));
    type.State("usable", &AdaptiveRagdollSystem::usable);
    type.State("liesOnBack", &AdaptiveRagdollSystem::LiesOnBack);
    type.Method("IsRagdolled", [](AdaptiveRagdollSystem& r, bool value) { r.IsRagdolled(value); });
    type.Method("AddExtraMove",
                [](AdaptiveRagdollSystem& r, engine::Vector3 move) { r.AddExtraMove(move); });
}

}  // namespace Tarnwick::Runtime
