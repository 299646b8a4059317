/*
 * Hangs an object on a body by a sprung hinge and lets it go again. ConnectJoint builds the hinge
 * from the current settings and remembers it; RemoveJoint works on that remembered hinge, so
 * changing a setting in between does not alter a hinge already made.
 */
#include "game/character/GrabObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tarnwick::Runtime {

engine::HingeJoint* GrabObject::ConnectJoint(engine::RigidBody* rigidbody) {
    auto& joint = GetSceneObject().AddComponent<engine::HingeJoint>();
    joint.SetConnectedBody(rigidbody);
    joint.SetAnchor(anchor);
    joint.SetAxis(axis);
    // Turned off so that the connected anchor set next is the one that counts.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetConnectedAnchor(connectedAnchor);
    joint.SetUseSpring(true);
    joint.SetSpring(jointSpring);
    // Only the latest hinge is remembered, so call RemoveJoint before connecting again.
    objectHingeJoint = &joint;
    return &joint;
}

void GrabObject::RemoveJoint() {
    if (engine::HingeJoint* joint = objectHingeJoint.Get()) {
        // Off at once, so that the object is free in the very next step; gone at the frame's end.
        joint->SetEnabled(false);
        engine::Destroy(joint);
    }
    // Cleared now, because destruction waits for the frame's end.
    objectHingeJoint = nullptr;
}

void GrabObject::Describe(engine::TypeBuilder<GrabObject>& type) {
    using G = GrabObject;
    type.Setting("anchor", &G::anchor).Unit("m");
    type.Setting("axis", &G::axis);
    type.Setting("connectedAnchor", &G::connectedAnchor).Unit("m");
    type.Setting("jointSpring", &G::jointSpring);
    type.Setting("leftHandIKTarget", &G::leftHandIKTarget);
    type.Setting("rightHandIKTarget", &G::rightHandIKTarget);
    type.State("objectHingeJoint", &G::objectHingeJoint);
    type.Method("RemoveJoint", &G::RemoveJoint);
}

}  // namespace Tarnwick::Runtime
