#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// On a loose object (with a rigid body and a collider) that the character can carry: while held
// it hangs on a sprung hinge joint attached to the character's body, and the character's hands
// go to the two handles.
class GrabObject : public engine::Component {
public:
    // Spring 100 N·m/rad, no damper, target angle 0.
    static constexpr engine::JointSpring DefaultJointSpring{100.0f, 0.0f, 0.0f};

    // Adds the hinge to this object, connected to `rigidbody`, and keeps it.
    engine::HingeJoint* ConnectJoint(engine::RigidBody* rigidbody);
    // Destroys the hinge (at the end of the frame): the object falls freely again.
    virtual void RemoveJoint();

    engine::Transform* GetLeftHandIKTarget() const { return leftHandIKTarget.Get(); }
    void SetLeftHandIKTarget(engine::Transform* value) { leftHandIKTarget = value; }
    engine::Transform* GetRightHandIKTarget() const { return rightHandIKTarget.Get(); }
    void SetRightHandIKTarget(engine::Transform* value) { rightHandIKTarget = value; }
    const engine::Vector3& GetAnchor() const { return anchor; }
    void SetAnchor(const engine::Vector3& value) { anchor = value; }
    const engine::Vector3& GetAxis() const { return axis; }
    void SetAxis(const engine::Vector3& value) { axis = value; }
    const engine::Vector3& GetConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const engine::Vector3& value) { connectedAnchor = value; }
    const engine::JointSpring& GetJointSpring() const { return jointSpring; }
    void SetJointSpring(const engine::JointSpring& value) { jointSpring = value; }
    engine::HingeJoint* GetCurrentHingeJoint() const { return objectHingeJoint.Get(); }

    static void Describe(engine::TypeBuilder<GrabObject>& type);

private:
    engine::Vector3 anchor;                  // this object's local frame, m
    engine::Vector3 axis{1.0f, 1.0f, 0.0f};  // local frame; passed on as it is (not normalised)
    // The character body's local frame: 1.25 m up and 1 m ahead.
    engine::Vector3 connectedAnchor{0.0f, 1.25f, 1.0f};
    engine::JointSpring jointSpring = DefaultJointSpring;
    engine::Ref<engine::Transform> leftHandIKTarget;
    engine::Ref<engine::Transform> rightHandIKTarget;

    engine::Ref<engine::HingeJoint> objectHingeJoint;
};

}  // namespace Tarnwick::Runtime
