/*
 * Keeps a body's settings in its own fields and passes them on to Bullet while the body is in the
 * simulation, which a non-null state_ marks. A typical setter checks its input, stores the value
 * and then tells the physics world which kind of change it was, so it works both before and after
 * OnEnable. Forces and torques go straight to the Bullet body instead, and are dropped when there
 * is none. Velocity and pose are read from the simulation when state_ exists and from stored
 * values or the transform otherwise.
 */
#include "engine/physics/RigidBody.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// Hands ok back after logging a failure, so that a setter can test, report and bail out in a
// single condition.
bool Accept(const RigidBody& body, const char* what, bool ok) {
    if (!ok)
        detail::ReportRejected(body, "RigidBody", what);
    return ok;
}
}  // namespace

RigidBody::RigidBody() = default;

// A body destroyed while still in the simulation has to be taken out of it here. The world is
// looked up in the form that may give null, because it can be gone before the body is.
RigidBody::~RigidBody() {
    if (state_) {
        if (auto* world = detail::CurrentWorldIfAny())
            world->RemoveBody(*this);
    }
}

void RigidBody::OnEnable() {
    detail::CurrentWorld().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (auto* world = detail::CurrentWorldIfAny())
        world->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
    // Infinity passes mass > 0, so the isfinite test is what stops it. Zero is refused because
    // Bullet takes a mass of 0 to mean an immovable body.
    if (!Accept(*this, "SetMass: mass must be finite and above 0", std::isfinite(mass) && mass > 0))
        return;
    mass_ = mass;
    // Mass, centre of mass and inertia share this notice, since the computed inertia depends on
    // the mass; drag, gravity, constraints and sleep threshold use BodySettingsChanged.
    if (state_)
        detail::CurrentWorld().BodyMassChanged(*state_);
}

void RigidBody::SetDrag(float drag) {
    if (!Accept(*this, "SetDrag: drag must be finite and >= 0", std::isfinite(drag) && drag >= 0))
        return;
    drag_ = drag;
    if (state_)
        detail::CurrentWorld().BodySettingsChanged(*state_);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    if (!Accept(*this, "SetAngularDrag: angular drag must be finite and >= 0",
                std::isfinite(angularDrag) && angularDrag >= 0))
        return;
    angularDrag_ = angularDrag;
    if (state_)
        detail::CurrentWorld().BodySettingsChanged(*state_);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (state_)
        detail::CurrentWorld().BodySettingsChanged(*state_);
}

void RigidBody::SetIsKinematic(bool isKinematic) {
    // Setting the same value again must not reach the world as a change of kind.
    if (isKinematic_ == isKinematic)
        return;
    isKinematic_ = isKinematic;
    if (state_)
        detail::CurrentWorld().BodyKinematicChanged(*state_);
}

Vector3 RigidBody::Velocity() const {
    return state_ ? FromBt(state_->rigid->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (!Accept(*this, "SetVelocity: non-finite velocity", detail::IsFinite(velocity)))
        return;
    // Stored in every case, but while state_ exists Velocity() reads Bullet's value and not this
    // one.
    pendingVelocity_ = velocity;
    if (state_ && !isKinematic_) {
        // Frozen axes stay still whatever velocity is asked for.
        state_->rigid->setLinearVelocity(ToBt(velocity) * state_->rigid->getLinearFactor());
        // A zero velocity does not wake the body, so code that keeps stopping a resting body lets
        // it sleep on.
        if (velocity != Vector3::zero)
            state_->rigid->activate(true);
    }
}

Vector3 RigidBody::AngularVelocity() const {
    return state_ ? FromBt(state_->rigid->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!Accept(*this, "SetAngularVelocity: non-finite angular velocity",
                detail::IsFinite(angularVelocity)))
        return;
    pendingAngularVelocity_ = angularVelocity;
    if (state_ && !isKinematic_) {
        // Bullet's setter takes the value as given, so the angular factor is multiplied in here to
        // keep frozen rotation axes still.
        state_->rigid->setAngularVelocity(ToBt(angularVelocity) *
                                          state_->rigid->getAngularFactor());
        if (angularVelocity != Vector3::zero)
            state_->rigid->activate(true);
    }
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!Accept(*this, "SetMaxAngularVelocity: must be finite and above 0",
                std::isfinite(radiansPerSecond) && radiansPerSecond > 0))
        return;
    maxAngularVelocity_ = radiansPerSecond;
}

// An explicitly set point wins. Otherwise the computed one is read, after Flush so that changes
// the world has yet to work in are part of it. Outside the simulation nothing has been computed
// and the answer is zero.
Vector3 RigidBody::CenterOfMass() const {
    if (centerOfMassSet_)
        return centerOfMass_;
    if (state_) {
        detail::CurrentWorld().Flush();
        return state_->com;
    }
    return Vector3::zero;
}

void RigidBody::SetCenterOfMass(const Vector3& localPoint) {
    if (!Accept(*this, "SetCenterOfMass: non-finite point", detail::IsFinite(localPoint)))
        return;
    // The flag is part of the test because ResetCenterOfMass leaves the old point in
    // centerOfMass_. Comparing points alone would ignore a call that sets that same point again
    // after a reset.
    if (centerOfMassSet_ && centerOfMass_ == localPoint)
        return;
    centerOfMassSet_ = true;
    centerOfMass_ = localPoint;
    if (state_)
        detail::CurrentWorld().BodyMassChanged(*state_);
}

void RigidBody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    if (state_)
        detail::CurrentWorld().BodyMassChanged(*state_);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    if (state_) {
        detail::CurrentWorld().Flush();
        return FromBt(state_->rigid->getCenterOfMassPosition());
    }
    // The local point is turned and shifted but not scaled, as it is given in unscaled metres.
    // With no explicit centre this is just the transform's position.
    return GetTransform().Position() + GetTransform().Rotation() * CenterOfMass();
}

// Same order as CenterOfMass: explicit value, then computed value after Flush. With neither, the
// stored field is returned, which is (1, 1, 1) until SetInertiaTensor has changed it.
Vector3 RigidBody::InertiaTensor() const {
    if (inertiaSet_)
        return inertiaTensor_;
    if (state_) {
        detail::CurrentWorld().Flush();
        return state_->inertia;
    }
    return inertiaTensor_;
}

void RigidBody::SetInertiaTensor(const Vector3& inertia) {
    if (!Accept(*this, "SetInertiaTensor: components must be finite and >= 0",
                detail::IsFinite(inertia) && inertia.x >= 0 && inertia.y >= 0 && inertia.z >= 0))
        return;
    inertiaSet_ = true;
    inertiaTensor_ = inertia;
    if (state_)
        detail::CurrentWorld().BodyMassChanged(*state_);
}

void RigidBody::ResetInertiaTensor() {
    inertiaSet_ = false;
    if (state_)
        detail::CurrentWorld().BodyMassChanged(*state_);
}

void RigidBody::SetInterpolation(RigidbodyInterpolation interpolation) {
    interpolation_ = interpolation;
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (state_)
        detail::CurrentWorld().BodySettingsChanged(*state_);
}

Vector3 RigidBody::Position() const {
    if (!state_)
        return GetTransform().Position();
    // The transform may be showing an interpolated pose, so the simulated one is asked for
    // instead.
    return detail::BodyPose(*state_).position;
}

Quaternion RigidBody::Rotation() const {
    if (!state_)
        return GetTransform().Rotation();
    return detail::BodyPose(*state_).rotation;
}

void RigidBody::SetPosition(const Vector3& position) {
    if (!Accept(*this, "SetPosition: non-finite position", detail::IsFinite(position)))
        return;
    // The transform is written first and then read back, so that the teleport carries a whole
    // pose: the new position together with the transform's current rotation.
    GetTransform().SetPosition(position);
    if (state_)
        detail::CurrentWorld().TeleportBody(*state_,
                                            {GetTransform().Position(), GetTransform().Rotation()});
}

void RigidBody::SetRotation(const Quaternion& rotation) {
    if (!Accept(*this, "SetRotation: non-finite rotation", detail::IsFinite(rotation)))
        return;
    GetTransform().SetRotation(rotation);
    if (state_)
        detail::CurrentWorld().TeleportBody(*state_,
                                            {GetTransform().Position(), GetTransform().Rotation()});
}

void RigidBody::MovePosition(const Vector3& position) {
    if (!Accept(*this, "MovePosition: non-finite position", detail::IsFinite(position)))
        return;
    // Only a kinematic body in the simulation can travel to a target; in the other cases the call
    // becomes a teleport.
    if (!state_ || !isKinematic_) {
        SetPosition(position);
        return;
    }
    // When no target is waiting, it starts out as the current pose, so moving the position alone
    // keeps the rotation. When one is waiting, only the position is replaced, so MovePosition and
    // MoveRotation called in the same step combine in either order.
    if (!state_->hasMoveTarget)
        state_->moveTarget = detail::BodyPose(*state_);
    state_->hasMoveTarget = true;
    state_->moveTarget.position = position;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
    if (!Accept(*this, "MoveRotation: non-finite rotation", detail::IsFinite(rotation)))
        return;
    if (!state_ || !isKinematic_) {
        SetRotation(rotation);
        return;
    }
    if (!state_->hasMoveTarget)
        state_->moveTarget = detail::BodyPose(*state_);
    state_->hasMoveTarget = true;
    // Only finiteness has been checked so far, and a target pose needs a unit quaternion to be a
    // pure rotation.
    state_->moveTarget.rotation = rotation.Normalized();
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Accept(*this, "AddForce: non-finite force", detail::IsFinite(force)))
        return;
    // Unlike a velocity, a force given outside the simulation is not kept for later.
    if (!state_ || isKinematic_)
        return;
    btRigidBody& rb = *state_->rigid;
    const btVector3 f = ToBt(force);
    // Force and Acceleration add up in Bullet until the next step and act over its duration, while
    // Impulse and VelocityChange alter the velocity at once. With mass 2 and an input of 6 along
    // x, Force accelerates by 3 and Acceleration by 6 (a force of 12); Impulse adds 3 to the
    // velocity and VelocityChange adds 6.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // The apply calls multiply by the linear factor themselves, but setLinearVelocity does
            // not. A factor of (1, 0, 1) turns a change of (3, 4, 5) into (3, 0, 5).
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the local force into world axes; AddForce then does the checks.
    AddForce(GetTransform().Rotation() * force, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Accept(*this, "AddForceAtPosition: non-finite force or position",
                detail::IsFinite(force) && detail::IsFinite(position)))
        return;
    if (!state_ || isKinematic_)
        return;
    btRigidBody& rb = *state_->rigid;
    // Bullet expects the offset from the centre of mass in world axes, not a world point. A force
    // of (0, 10, 0) applied 2 m along x from the centre gives a torque of (0, 0, 20).
    const btVector3 rel = ToBt(position) - rb.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Multiplying by the mass cancels Bullet's division by it, so the linear velocity
            // changes by f itself. The spin gained still depends on the inertia.
            rb.applyImpulse(f * mass_, rel);
            break;
    }
    rb.activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Accept(*this, "AddTorque: non-finite torque", detail::IsFinite(torque)))
        return;
    if (!state_ || isKinematic_)
        return;
    btRigidBody& rb = *state_->rigid;
    const btVector3 t = ToBt(torque);
    // Angular acceleration to torque through the inertia in the body's own axes.
    auto scaledByInertia = [&](const btVector3& a) {
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        const btVector3 local = a * basis;  // basis^T * a
        // The inertia is one number per body axis, so the product is only valid in the body's
        // frame, hence the turn there and back. For a body turned 90 degrees about z with inertia
        // (2, 3, 4), a world acceleration of (1, 0, 0) is (0, -1, 0) locally, becomes (0, -3, 0),
        // and returns as a world torque of (3, 0, 0).
        const btVector3 inertia = ToBt(state_->inertia);
        return basis * (local * inertia);
    };
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb.applyTorque(scaledByInertia(t));
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // A change of angular velocity needs no inertia, but the angular factor has to be
            // applied by hand, as in AddForce.
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!state_)
        return pendingVelocity_;
    const btRigidBody& rb = *state_->rigid;
    // The result is the linear velocity plus the angular velocity crossed with the offset from the
    // centre of mass. With velocity (1, 0, 0), spin (0, 0, 2) and offset (0, 3, 0), the point
    // moves at (-5, 0, 0).
    return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

void RigidBody::Sleep() {
    if (!state_ || isKinematic_)
        return;
    // Both velocities are cleared first, so that the body does not resume an old motion when
    // something wakes it.
    state_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    state_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    state_->rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // The argument forces activation even for a kinematic body, which Bullet would otherwise skip.
    // It also restarts the idle timer that leads to sleep.
    if (state_)
        state_->rigid->activate(true);
}

bool RigidBody::IsSleeping() const {
    return state_ && !isKinematic_ && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::SetSleepThreshold(float metresPerSecond) {
    if (!Accept(*this, "SetSleepThreshold: must be finite and >= 0",
                std::isfinite(metresPerSecond) && metresPerSecond >= 0))
        return;
    sleepThreshold_ = metresPerSecond;
    if (state_)
        detail::CurrentWorld().BodySettingsChanged(*state_);
}

// Ties each name to a getter and setter pair, so that values arriving by name meet the same checks
// as values set from code. Scene files refer to these names, so renaming one breaks existing
// files.
void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
    // Upper bounds keep a file's values where the solver stays finite: a mass of 1e30 kg or a
    // velocity of 1e30 m/s throws the body (and what it touches) out of the world in one step.
    type.Setting("mass", &RigidBody::Mass, &RigidBody::SetMass).Unit("kg").Range(0, 1e9);
    type.Setting("drag", &RigidBody::Drag, &RigidBody::SetDrag).Min(0);
    type.Setting("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag).Min(0);
    type.Setting("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
    type.Setting("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetIsKinematic);
    type.Setting("interpolation", &RigidBody::Interpolation, &RigidBody::SetInterpolation);
    // Bit set of RigidbodyConstraints: 2/4/8 freeze position x/y/z, 16/32/64 rotation.
    type.Accessor<int>(
        "constraints", [](const RigidBody& b) { return static_cast<int>(b.Constraints()); },
        [](RigidBody& b, int c) {
            // The mask drops bits that stand for no axis: 131 (128 + 2 + 1) & 126 leaves 2, which
            // freezes position x only.
            b.SetConstraints(static_cast<RigidbodyConstraints>(c & FREEZE_ALL));
        });
    type.Setting("centerOfMass", &RigidBody::CenterOfMass, &RigidBody::SetCenterOfMass)
        .Unit("m")
        .Range(-1e5, 1e5);
    type.Setting("inertiaTensor", &RigidBody::InertiaTensor, &RigidBody::SetInertiaTensor)
        .Unit("kg m2")
        .Range(0, 1e12);
    type.Setting("maxAngularVelocity", &RigidBody::MaxAngularVelocity,
                 &RigidBody::SetMaxAngularVelocity)
        .Unit("rad/s")
        .Min(0);
    type.Setting("sleepThreshold", &RigidBody::SleepThreshold, &RigidBody::SetSleepThreshold)
        .Unit("m/s")
        .Min(0);
    type.Setting("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity)
        .Unit("m/s")
        .Range(-1e5, 1e5);
    type.Setting("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity)
        .Unit("rad/s")
        .Range(-1e5, 1e5);
    type.Method("AddForce", &RigidBody::AddForce);
    type.Method("AddRelativeForce", &RigidBody::AddRelativeForce);
    type.Method("AddForceAtPosition", &RigidBody::AddForceAtPosition);
    type.Method("AddTorque", &RigidBody::AddTorque);
    type.Method("AddRelativeTorque", &RigidBody::AddRelativeTorque);
    type.Method("MovePosition", &RigidBody::MovePosition);
    type.Method("MoveRotation", &RigidBody::MoveRotation);
    type.Method("Sleep", &RigidBody::Sleep);
    type.Method("WakeUp", &RigidBody::WakeUp);
    type.Method("IsSleeping", &RigidBody::IsSleeping);
    type.Method("ResetCenterOfMass", &RigidBody::ResetCenterOfMass);
    type.Method("ResetInertiaTensor", &RigidBody::ResetInertiaTensor);
    type.Method("GetPointVelocity", &RigidBody::GetPointVelocity);
}

}  // namespace engine
