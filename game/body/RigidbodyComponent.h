#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SoftJointLimit.h"

namespace Tarnwick::Runtime {

// One body of the prepared ragdoll, with the character joint on its object (if any) and that
// joint's connected anchor as the scene configured it. Also carries what the ragdoll resolves
// once so that switching the body never searches: its collider, and the state of the joint
// easing that runs after each activation.
class RigidbodyComponent {
public:
    RigidbodyComponent() = default;
    RigidbodyComponent(engine::RigidBody* rigidBody, engine::CharacterJoint* joint,
                       engine::Collider* collider);

    engine::RigidBody* GetRigidBody() const { return rigidBody.Get(); }
    engine::CharacterJoint* GetJoint() const { return joint.Get(); }
    // Zero when there is no joint.
    const engine::Vector3& GetConnectedAnchorDefault() const { return connectedAnchorDefault; }
    // The collider on the body's object, or on its "<name>_ColliderRotator" child.
    engine::Collider* GetCollider() const { return collider.Get(); }

    friend bool operator==(const RigidbodyComponent& a, const RigidbodyComponent& b) {
        return a.rigidBody == b.rigidBody && a.joint == b.joint &&
               a.connectedAnchorDefault == b.connectedAnchorDefault;
    }

    // The joint easing (see AdaptiveRagdollSystem::FixTransformAndEnableJoint).
    enum class Easing { None, Easing, WaitPhysicsStep };
    struct EasingState {
        Easing phase = Easing::None;
        float t = 0.0f;  // 0..1 through the 0.3 s
        engine::Vector3 startConPosition;
        engine::SoftJointLimit highTwist, lowTwist, swing1, swing2;  // as configured
    };
    EasingState easing;

private:
    engine::Ref<engine::RigidBody> rigidBody;
    engine::Ref<engine::CharacterJoint> joint;
    engine::Vector3 connectedAnchorDefault;
    engine::Ref<engine::Collider> collider;
};

}  // namespace Tarnwick::Runtime
