/*
 * Turns joint components into Bullet constraints between two bodies, or between one body and the
 * world, and keeps them up to date. Registering a joint only creates its state and raises the
 * world's dirty flags; building makes the frames and the constraint, then applies the settings, a
 * step that can be repeated without building again. The Joint owns its state, while the world's
 * list and the bodies' lists hold plain pointers to it, so these must be unlinked before the state
 * goes. Hinge angle and speed are read back from the built constraint.
 */
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

// Character (cone-twist) and hinge (6-dof with one free axis) joints.
namespace engine::detail {

namespace {

constexpr float MIN_SPAN = 1.0f * Mathf::Deg2Rad;  // narrower limits lock the axis
constexpr float MAX_SPAN = 177.0f * Mathf::Deg2Rad;

// Joint frame in world space: X along the axis, Z along the swing axis made perpendicular.
btMatrix3x3 JointBasis(const Vector3& axisWorld, const Vector3& swingWorld) {
    // A zero axis cannot be normalized into a direction, so it falls back to right.
    Vector3 x = axisWorld.Normalized();
    if (x == Vector3::zero)
        x = Vector3::right;
    // Removing the part of the swing axis that lies along x leaves the perpendicular part.
    // Parallel axes leave nothing: axis (0,1,0) with swing (0,2,0) gives z = 0, and since |x.y| is
    // 1 the fallback crosses with forward instead of up.
    Vector3 z = swingWorld - x * Vector3::Dot(swingWorld, x);
    if (z.SqrMagnitude() < 1e-8f) {
        z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward);
    }
    z = z.Normalized();
    const Vector3 y = Vector3::Cross(z, x);
    // The constructor takes rows, so the three axes end up as the matrix's columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Bullet measures constraint frames from a body's centre of mass, not from the scene object's
// origin.
btTransform BodyComTransform(const BodyState& b) {
    return b.rigid->getCenterOfMassTransform();
}

}  // namespace

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.state_)
        return;
    joint.state_ = std::make_unique<JointState>();
    joint.state_->joint = &joint;
    joint.state_->order = nextJointOrder_++;
    joint.state_->worldDirty = &jointsDirty_;
    joint.state_->worldSettingsDirty = &jointSettingsDirty_;
    joints_.push_back(joint.state_.get());
    jointsDirty_ = true;
    jointSettingsDirty_ = true;
}

// The constraint is dropped and the list entry erased first, because both still need the state
// that the last line frees.
void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (!joint.state_)
        return;
    DropConstraint(*joint.state_);
    std::erase(joints_, joint.state_.get());
    joint.state_.reset();
}

// Also works on a joint that was never built or only partly linked. The constraint leaves the
// world before it is freed, since Bullet keeps a plain pointer to it.
void PhysicsWorld::DropConstraint(JointState& j) {
    if (j.constraint) {
        dynamics_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.bodyA != nullptr)
        std::erase(j.bodyA->joints, &j);
    if (j.bodyB != nullptr && j.bodyB != j.bodyA)
        std::erase(j.bodyB->joints, &j);
    j.bodyA = nullptr;
    j.bodyB = nullptr;
}

// Starts from a clean slate, so each early return leaves the joint registered but without
// constraint or bodies.
void PhysicsWorld::BuildJoint(JointState& j) {
    DropConstraint(j);
    j.dirty = false;
    Joint& joint = *j.joint;
    RigidBody* own = joint.GetSceneObject().GetComponent<RigidBody>();
    if (own == nullptr || !own->state_) {
        if (!j.warned) {
            DebugLog::Error("Joint on \"" + joint.GetSceneObject().Path() +
                            "\" needs a rigid body on its object; it does nothing");
            j.warned = true;
        }
        return;
    }
    RigidBody* other = joint.ConnectedBody();
    if (other != nullptr && !other->state_)
        return;  // waits until the connected body is simulated
    BodyState& a = *own->state_;
    BodyState* b = other ? other->state_.get() : nullptr;
    // Pending body rebuilds go first: the frames below are measured from the rigid bodies' current
    // centre of mass.
    if (a.dirtyQueued)
        RebuildBody(a);
    if (b != nullptr && b->dirtyQueued)
        RebuildBody(*b);

    const Transform& t = joint.GetTransform();
    const Vector3 anchorWorld = t.TransformPoint(joint.Anchor());
    const Vector3 axisWorld = t.TransformDirection(joint.Axis());
    Vector3 swingWorld = Vector3::up;
    if (joint.kind_ == Joint::Kind::Character)
        swingWorld = t.TransformDirection(static_cast<CharacterJoint&>(joint).SwingAxis());
    else
        swingWorld = t.TransformDirection(
            std::fabs(joint.Axis().Normalized().y) < 0.9f ? Vector3::up : Vector3::forward);
    // Both frames share this one basis, so the pose at build time becomes the joint's zero angle.
    const btMatrix3x3 basis = JointBasis(axisWorld, swingWorld);
    const Vector3 connectedWorld =
        joint.autoConfigure_ ? anchorWorld
                             : (other ? other->GetTransform().TransformPoint(joint.connectedAnchor_)
                                      : joint.connectedAnchor_);
    // World to body space: with an unrotated body centred at (2,0,0), an anchor at (3,0,0) is
    // stored as (1,0,0).
    j.frameA = BodyComTransform(a).inverse() * btTransform(basis, ToBt(anchorWorld));
    const btTransform worldB(basis, ToBt(connectedWorld));
    j.frameB = b ? BodyComTransform(*b).inverse() * worldB : worldB;
    j.bodyA = &a;
    j.bodyB = b;
    // A joint whose two ends are the same body is listed once, which is what DropConstraint
    // expects.
    a.joints.push_back(&j);
    if (b != nullptr && b != &a)
        b->joints.push_back(&j);
    // Without a connected body the joint holds on to the world: a fixed body at the origin.
    btRigidBody& rigidB = b ? *b->rigid : btTypedConstraint::getFixedBody();

    if (joint.kind_ == Joint::Kind::Character) {
        j.constraint =
            std::make_unique<btConeTwistConstraint>(*a.rigid, rigidB, j.frameA, j.frameB);
    } else {
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a.rigid, rigidB, j.frameA,
                                                                  j.frameB, RO_XYZ);
        // Equal lower and upper limits lock an axis, so the three translations and the turns about
        // Y and Z are held at zero.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        c->setAngularLowerLimit(btVector3(1, 0, 0));  // lower > upper: free about X
        c->setAngularUpperLimit(btVector3(-1, 0, 0));
        j.constraint = std::move(c);
    }
    a.rigid->activate(true);
    // Bullet's second argument disables collision between the linked bodies, hence the negation.
    dynamics_->addConstraint(j.constraint.get(), !joint.EnableCollision());
    j.MarkSettingsDirty();
    ApplyJointSettings(j);
}

// Works on copies of the built frames, so repeated calls never pile up twist turns or anchor
// moves. Without a constraint it only clears the flag; BuildJoint calls it again once there is
// one.
void PhysicsWorld::ApplyJointSettings(JointState& j) {
    j.settingsDirty = false;
    if (!j.constraint)
        return;
    Joint& joint = *j.joint;
    // The connected anchor moves the second frame (automatic: onto the anchor as it is now).
    btTransform frameB = j.frameB;
    {
        const Transform& t = joint.GetTransform();
        RigidBody* other = joint.ConnectedBody();
        Vector3 world;
        if (joint.autoConfigure_)
            world = FromBt((j.bodyA->rigid->getCenterOfMassTransform() * j.frameA).getOrigin());
        else
            world = other ? other->GetTransform().TransformPoint(joint.connectedAnchor_)
                          : joint.connectedAnchor_;
        (void)t;
        const btVector3 local =
            j.bodyB ? j.bodyB->rigid->getCenterOfMassTransform().inverse() * ToBt(world)
                    : ToBt(world);
        // Only the origin is replaced; the rotation from the build stays, and with it the joint's
        // zero angle.
        frameB.setOrigin(local);
    }
    if (joint.kind_ == Joint::Kind::Character) {
        auto& cj = static_cast<CharacterJoint&>(joint);
        auto* c = static_cast<btConeTwistConstraint*>(j.constraint.get());
        float low = std::clamp(cj.LowTwistLimit().limit, -177.0f, 177.0f);
        float high = std::clamp(cj.HighTwistLimit().limit, -177.0f, 177.0f);
        if (high < low)
            std::swap(high, low);
        // The twist range is symmetric about the frames: turn the first frame to its middle.
        // The simulation measures the twist of the connected frame against this body's, so
        // this body twisting by +t (AngleAxis about the axis) reads as -t: the turn is -mid.
        const float mid = 0.5f * (low + high) * Mathf::Deg2Rad;
        // Half the range, in radians. Limits of -20 and 70 degrees give a middle of 25 and a span
        // of 45 either side; equal limits give 0, which is raised to MIN_SPAN.
        const float twist = std::clamp(0.5f * (high - low) * Mathf::Deg2Rad, MIN_SPAN, MAX_SPAN);
        const float swing1 =
            std::clamp(std::fabs(cj.Swing1Limit().limit) * Mathf::Deg2Rad, MIN_SPAN, MAX_SPAN);
        const float swing2 =
            std::clamp(std::fabs(cj.Swing2Limit().limit) * Mathf::Deg2Rad, MIN_SPAN, MAX_SPAN);
        const btTransform twistTurn(btQuaternion(btVector3(1, 0, 0), -mid));
        c->setFrames(j.frameA * twistTurn, frameB);
        // The constraint takes one relaxation value for all its limits, so the largest of the four
        // bounciness values wins: 0 gives a factor of 1, 0.5 gives 0.75 and 1 gives 0.5.
        const float bounce =
            std::clamp(std::max({cj.LowTwistLimit().bounciness, cj.HighTwistLimit().bounciness,
                                 cj.Swing1Limit().bounciness, cj.Swing2Limit().bounciness}),
                       0.0f, 1.0f);
        // Bounciness lets the limit give back more of the velocity that hit it.
        c->setLimit(swing1, swing2, twist, 1.0f, 0.3f, 1.0f - 0.5f * bounce);
    } else {
        auto& hj = static_cast<HingeJoint&>(joint);
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
        c->setFrames(j.frameA, frameB);
        // Spring indices count the three translations first, so 3 is the turn about X, the hinge's
        // free axis.
        c->enableSpring(3, hj.UseSpring());
        if (hj.UseSpring()) {
            c->setStiffness(3, hj.Spring().spring);
            c->setDamping(3, hj.Spring().damper);
            c->setEquilibriumPoint(3, hj.Spring().targetPosition * Mathf::Deg2Rad);
        }
    }
    // Sleeping bodies would not react to the changed settings until something else woke them.
    j.bodyA->rigid->activate(true);
    if (j.bodyB)
        j.bodyB->rigid->activate(true);
}

// Angle about the hinge axis in radians. A cone-twist constraint fails the cast and reads as zero.
float HingeAngle(const JointState& j) {
    if (!j.constraint || j.joint == nullptr)
        return 0.0f;
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (c == nullptr)
        return 0.0f;
    // Refreshes the cached angles from the bodies' present poses. The index below counts rotations
    // only, so 0 is X here.
    c->calculateTransforms();
    return c->getAngle(0);
}

// Signed speed in radians per second of the first body relative to the second, or to the still
// world. Spins of 3 and 1 along the axis give 2; spin across the axis drops out in the dot
// product.
float HingeSpeed(const JointState& j) {
    if (!j.constraint || j.bodyA == nullptr)
        return 0.0f;
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (c == nullptr)
        return 0.0f;
    c->calculateTransforms();
    const btVector3 axis = c->getAxis(0);
    btVector3 w = j.bodyA->rigid->getAngularVelocity();
    if (j.bodyB)
        w -= j.bodyB->rigid->getAngularVelocity();
    return w.dot(axis);
}

}  // namespace engine::detail
