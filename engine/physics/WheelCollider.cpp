/*
 * Keeps a wheel's settings and reports its simulated motion. The setters check a value and store
 * it, leaving the old one in place when it is refused. The live values (spin, ground hit, attached
 * body) are read from state_, which may be null, so each reader has a fallback for that case.
 * Enabling adds the wheel to the physics world; disabling takes it out again.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

namespace {
// Only stiffness has a sign rule. Slips and values may be any finite numbers in any order, so
// Evaluate has to cope with an asymptote slip at or below the extremum slip.
bool ValidCurve(const WheelFrictionCurve& c) {
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) &&
           std::isfinite(c.asymptoteSlip) && std::isfinite(c.asymptoteValue) &&
           std::isfinite(c.stiffness) && c.stiffness >= 0;
}
}  // namespace

// Defined here and not in the header, where WheelState is only declared: unique_ptr needs the
// complete type to delete it.
WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    // Covers a wheel destroyed while it still has state. CurrentWorldIfAny may give null, in which
    // case there is nothing to leave.
    if (state_) {
        if (auto* world = detail::CurrentWorldIfAny())
            world->RemoveWheel(*this);
    }
}

void WheelCollider::OnEnable() {
    detail::CurrentWorld().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (auto* world = detail::CurrentWorldIfAny())
        world->RemoveWheel(*this);
}

// Expands to a bare if whose return leaves the calling setter, so it fits only void member
// functions and must come before the assignment. Conditions are written as what must hold; a NaN
// fails them and is refused.
#define TARNWICK_CHECK(cond, what)                            \
    if (!(cond)) {                                            \
        detail::ReportRejected(*this, "WheelCollider", what); \
        return;                                               \
    }

void WheelCollider::SetCenter(const Vector3& center) {
    TARNWICK_CHECK(detail::IsFinite(center), "SetCenter: non-finite centre");
    center_ = center;
}
void WheelCollider::SetRadius(float radius) {
    TARNWICK_CHECK(std::isfinite(radius) && radius > 0, "SetRadius: must be finite and above 0");
    radius_ = radius;
}
void WheelCollider::SetSuspensionDistance(float distance) {
    TARNWICK_CHECK(std::isfinite(distance) && distance >= 0,
                   "SetSuspensionDistance: must be finite and >= 0");
    suspensionDistance_ = distance;
}
void WheelCollider::SetMass(float mass) {
    TARNWICK_CHECK(std::isfinite(mass) && mass > 0, "SetMass: must be finite and above 0");
    mass_ = mass;
}
void WheelCollider::SetWheelDampingRate(float rate) {
    TARNWICK_CHECK(std::isfinite(rate) && rate >= 0,
                   "SetWheelDampingRate: must be finite and >= 0");
    wheelDampingRate_ = rate;
}
void WheelCollider::SetRollingResistance(float fraction) {
    TARNWICK_CHECK(std::isfinite(fraction) && fraction >= 0 && fraction <= 1,
                   "SetRollingResistance: must be finite and within 0..1");
    rollingResistance_ = fraction;
}
void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
    TARNWICK_CHECK(std::isfinite(spring.spring) && std::isfinite(spring.damper) &&
                       std::isfinite(spring.targetPosition) && spring.spring >= 0 &&
                       spring.damper >= 0,
                   "SetSuspensionSpring: spring and damper must be finite and >= 0");
    // A targetPosition outside 0..1 is clamped, not refused as a negative spring or damper is: 1.4
    // is stored as 1. The clamp must follow the whole-struct copy, which would otherwise overwrite
    // it.
    suspensionSpring_ = spring;
    suspensionSpring_.targetPosition = Mathf::Clamp01(spring.targetPosition);
}
void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    TARNWICK_CHECK(ValidCurve(curve), "SetForwardFriction: values must be finite, stiffness >= 0");
    forwardFriction_ = curve;
}
void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    TARNWICK_CHECK(ValidCurve(curve), "SetSidewaysFriction: values must be finite, stiffness >= 0");
    sidewaysFriction_ = curve;
}
void WheelCollider::SetMotorTorque(float torque) {
    TARNWICK_CHECK(std::isfinite(torque), "SetMotorTorque: non-finite torque");
    motorTorque_ = torque;
}
void WheelCollider::SetBrakeTorque(float torque) {
    TARNWICK_CHECK(std::isfinite(torque), "SetBrakeTorque: non-finite torque");
    // The sign is dropped, so -200 is stored as 200 and BrakeTorque() is never negative.
    brakeTorque_ = std::fabs(torque);
}
void WheelCollider::SetSteerAngle(float degrees) {
    TARNWICK_CHECK(std::isfinite(degrees), "SetSteerAngle: non-finite angle");
    steerAngle_ = degrees;
}
#undef TARNWICK_CHECK

float WheelCollider::Rpm() const {
    // Converts radians per second to revolutions per minute: 10 rad/s gives about 95.5. A wheel
    // without state reads 0.
    return state_ ? state_->angularVelocity * 60.0f / (2.0f * Mathf::PI) : 0.0f;
}

bool WheelCollider::IsGrounded() const {
    return state_ && state_->grounded;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!state_ || !state_->grounded) {
        // Clears the caller's struct, so that a hit left from an earlier call is not taken for a
        // current one.
        hit = WheelHit{};
        return false;
    }
    hit = state_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    const Quaternion steer = Quaternion::AngleAxis(steerAngle_, Vector3::up);
    const float spin = state_ ? state_->spinAngle : 0.0f;
    // The rightmost factor applies first: spin about the wheel's own axle, then steer about the up
    // axis, then the object's rotation. In another order the axle would not turn with the
    // steering.
    rotation = t.Rotation() * steer * Quaternion::AngleAxis(spin, Vector3::right);
    if (state_ && state_->body) {
        position = state_->worldCenter;
        return;
    }
    // Without a body there is no simulated travel to show, so the wheel is placed at full droop:
    // with a distance of 0.3 it sits 0.3 below its centre along the object's up axis.
    position = t.TransformPoint(center_) - t.Up() * suspensionDistance_;
}

float WheelCollider::SprungMass() const {
    return state_ ? state_->sprungMass : 0.0f;
}

RigidBody* WheelCollider::AttachedRigidbody() const {
    // The state's body is the world's own record; the RigidBody is one pointer further in.
    return state_ && state_->body ? state_->body->body : nullptr;
}

// Settings are registered with the setters above, so values written by name meet the same checks.
// The strings are the names scene files use, so renaming one affects saved data.
void WheelCollider::Describe(TypeBuilder<WheelCollider>& type) {
    type.Setting("center", &WheelCollider::Center, &WheelCollider::SetCenter);
    type.Setting("radius", &WheelCollider::Radius, &WheelCollider::SetRadius).Unit("m").Min(0);
    type.Setting("suspensionDistance", &WheelCollider::SuspensionDistance,
                 &WheelCollider::SetSuspensionDistance)
        .Unit("m")
        .Min(0);
    type.Setting("mass", &WheelCollider::Mass, &WheelCollider::SetMass).Unit("kg").Min(0);
    type.Setting("wheelDampingRate", &WheelCollider::WheelDampingRate,
                 &WheelCollider::SetWheelDampingRate);
    type.Setting("rollingResistance", &WheelCollider::RollingResistance,
                 &WheelCollider::SetRollingResistance)
        .Range(0, 1);
    type.Setting("suspensionSpring", &WheelCollider::SuspensionSpring,
                 &WheelCollider::SetSuspensionSpring);
    type.Setting("forwardFriction", &WheelCollider::ForwardFriction,
                 &WheelCollider::SetForwardFriction);
    type.Setting("sidewaysFriction", &WheelCollider::SidewaysFriction,
                 &WheelCollider::SetSidewaysFriction);
    type.Setting("motorTorque", &WheelCollider::MotorTorque, &WheelCollider::SetMotorTorque)
        .Unit("N m");
    type.Setting("brakeTorque", &WheelCollider::BrakeTorque, &WheelCollider::SetBrakeTorque)
        .Unit("N m")
        .Min(0);
    type.Setting("steerAngle", &WheelCollider::SteerAngle, &WheelCollider::SetSteerAngle)
        .Unit("deg");
    // Registered with a getter alone, since rpm is a result of the simulation and has no setter.
    type.State("rpm", [](const WheelCollider& w) { return w.Rpm(); });
    type.Method("IsGrounded", &WheelCollider::IsGrounded);
}

}  // namespace engine
