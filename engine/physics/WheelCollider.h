#pragma once
#include <memory>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class RigidBody;

namespace detail {
struct WheelState;
class PhysicsWorld;
}  // namespace detail

// A wheel of a vehicle: a ray cast along the object's down axis from `center` finds the ground;
// suspension, motor, brake and tyre forces then act on the rigid body the wheel belongs to (the
// nearest one on its object or above). It has no shape of its own: other casts do not see it.
// Every physics step before the simulation, wheels update their spin, rpm and ground hit.
//
// Suspension: the wheel can drop `suspensionDistance` below its centre. At the target position
// the spring carries the wheel's share of the body's weight; `spring` adds force per metre off
// the target and `damper` per m/s of travel speed. Torques in N·m (motor: positive drives
// forwards; brake: >= 0, stops the wheel's spin).
class WheelCollider final : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    // Centre of the wheel in the object's local frame, metres.
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float SuspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance);
    // kg; sets the wheel's rotational inertia (0.5 * mass * radius^2).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Spin damping, N·m·s per radian.
    float WheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float rate);
    // Rolling resistance of the tyre on the ground, as a fraction of the wheel's load (0.01 to
    // 0.02 for road tyres): it works like a light brake, so a free-rolling vehicle left alone
    // comes to rest instead of creeping on for ever at a few cm/s. 0 rolls without loss.
    float RollingResistance() const { return rollingResistance_; }
    void SetRollingResistance(float fraction);
    const JointSpring& SuspensionSpring() const { return suspensionSpring_; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& ForwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& SidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque);
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque);
    // Degrees about the object's up axis; positive turns right.
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    // Spin in revolutions per minute (positive rolling forwards).
    float Rpm() const;
    bool IsGrounded() const;
    // The ground contact of the last step; false in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // World position of the wheel centre (after suspension travel) and its rotation (steer and
    // spin included), for placing the visible wheel.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Body mass the wheel carries, kg (from the centre of mass and the other wheels).
    float SprungMass() const;
    RigidBody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    detail::WheelState* State() const { return state_.get(); }

private:
    friend class detail::PhysicsWorld;

    Vector3 center_;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float mass_ = 20.0f;
    float wheelDampingRate_ = 0.25f;
    float rollingResistance_ = 0.015f;
    JointSpring suspensionSpring_{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    std::unique_ptr<detail::WheelState> state_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<WheelCollider>& type);
};

}  // namespace engine
