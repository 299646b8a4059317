/*
 * Holds a joint's settings and passes changes on to the physics world. Enabling adds the joint to
 * the current world, and disabling or destroying takes it out. Setters store a value and then
 * raise a flag on `state_`, so a call made while there is no state just stores it. A new body,
 * anchor, axis or collision choice asks for a rebuild, while the connected anchor asks for the
 * lighter settings update.
 */
#include "engine/physics/Joint.h"

#include "engine/scenefile/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

Joint::Joint(Kind kind) : kind_(kind) {}

Joint::~Joint() {
    // The world may already be gone at teardown, so the lookup is the one that can give null; a
    // joint without state skips it.
    if (state_) {
        if (auto* world = detail::CurrentWorldIfAny())
            world->RemoveJoint(*this);
    }
}

void Joint::OnEnable() {
    detail::CurrentWorld().AddJoint(*this);
}

void Joint::OnDisable() {
    if (auto* world = detail::CurrentWorldIfAny())
        world->RemoveJoint(*this);
}

void Joint::MarkDirty() {
    if (state_)
        state_->MarkDirty();
}

void Joint::MarkSettingsDirty() {
    if (state_)
        state_->MarkSettingsDirty();
}

void Joint::SetConnectedBody(RigidBody* body) {
    // Null passes this test and ties the joint to the world.
    if (body != nullptr && &body->GetSceneObject() == &GetSceneObject()) {
        detail::ReportRejected(*this, "Joint",
                               "SetConnectedBody: a joint cannot connect its own body");
        return;
    }
    connectedBody_.Reset(body);
    MarkDirty();
}

void Joint::SetAnchor(const Vector3& anchor) {
    if (!detail::IsFinite(anchor)) {
        detail::ReportRejected(*this, "Joint", "SetAnchor: non-finite anchor");
        return;
    }
    anchor_ = anchor;
    MarkDirty();
}

void Joint::SetAxis(const Vector3& axis) {
    if (!detail::IsFinite(axis)) {
        detail::ReportRejected(*this, "Joint", "SetAxis: non-finite axis");
        return;
    }
    axis_ = axis;
    MarkDirty();
}

Vector3 Joint::ConnectedAnchor() const {
    if (!autoConfigure_)
        return connectedAnchor_;
    // With anchor (0, 1, 0) on an unrotated, unscaled object at (2, 0, 0), this is (2, 1, 0); a
    // connected body at (5, 0, 0), also unrotated and unscaled, then reads (-3, 1, 0).
    const Vector3 world = GetTransform().TransformPoint(anchor_);
    if (RigidBody* other = connectedBody_.Get())
        return other->GetTransform().InverseTransformPoint(world);
    return world;
}

void Joint::SetConnectedAnchor(const Vector3& connectedAnchor) {
    if (!detail::IsFinite(connectedAnchor)) {
        detail::ReportRejected(*this, "Joint", "SetConnectedAnchor: non-finite anchor");
        return;
    }
    connectedAnchor_ = connectedAnchor;
    // In automatic mode the stored value is not what ConnectedAnchor() returns, so storing it
    // changes nothing to update.
    if (!autoConfigure_)
        MarkSettingsDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    if (autoConfigure == autoConfigure_)
        return;
    // Keep reading the same value across the switch: off freezes the computed anchor.
    if (!autoConfigure)
        connectedAnchor_ = ConnectedAnchor();
    // Must follow the freeze above: once the flag is false, ConnectedAnchor() returns the old
    // stored value instead of computing one.
    autoConfigure_ = autoConfigure;
    MarkSettingsDirty();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    MarkDirty();
}

void Joint::Describe(TypeBuilder<Joint>& type) {
    type.Accessor<Ref<RigidBody>>(
        "connectedBody", [](const Joint& j) { return Ref<RigidBody>(j.ConnectedBody()); },
        [](Joint& j, Ref<RigidBody> body) { j.SetConnectedBody(body.Get()); });
    type.Setting("anchor", &Joint::Anchor, &Joint::SetAnchor).Default(Vector3::zero);
    type.Setting("axis", &Joint::Axis, &Joint::SetAxis).Default(Vector3::right);
    type.Setting("autoConfigureConnectedAnchor", &Joint::AutoConfigureConnectedAnchor,
                 &Joint::SetAutoConfigureConnectedAnchor)
        .Default(true);
    // Has no fixed default, because in automatic mode the getter's value follows the current
    // poses.
    type.Setting("connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor);
    type.Setting("enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision)
        .Default(false);
}

}  // namespace engine
