#pragma once
#include <memory>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace engine {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

// A simulated body. Its shape is the union of the enabled, non-trigger colliders on its object and
// on descendants that have no body of their own (a compound body). Dynamic bodies are moved by
// the simulation, which writes their pose to the scene object after every physics step; setting
// the object's transform (or Position/Rotation here) teleports the body at the next step and keeps
// its velocity. Kinematic bodies follow their transform and push dynamic ones; MovePosition and
// MoveRotation move them with a velocity, so that what stands on them is carried along.
//
// Every setter rejects non-finite input (NaN, infinity) with a logged error and keeps the old
// value. Units: metres, seconds, kilograms, radians per second for angular velocity.
class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    // kg, > 0. Default 1.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping per second (>= 0): velocity shrinks by 1 / (1 + drag * dt) each step.
    // Default 0.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    // Angular damping per second (>= 0), same rule. Default 0.05.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Default true.
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Default false. A kinematic body ignores forces, gravity and contacts.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);

    // m/s, world space. Setting it wakes the body; ignored on kinematic bodies.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // rad/s, world space. Same rules.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Upper bound of the angular speed, rad/s (> 0). Default 50.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass in the object's local frame (metres, unscaled). Computed from the colliders
    // (volume-weighted) until set; ResetCenterOfMass goes back to the computed one. Setting it
    // keeps the pose, velocity and an inertia tensor that was set explicitly.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& localPoint);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // Principal moments of inertia about the centre of mass, kg·m^2, along the object's axes.
    // Computed from the colliders and the mass until set.
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(const Vector3& inertia);
    void ResetInertiaTensor();

    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // The body's own pose (for interpolated bodies the true simulated pose, not the shown one).
    // Setting teleports it at once.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // Kinematic: moves there during the next step with the matching velocity. Dynamic: teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // World-space force at the centre of mass (see ForceMode for units).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Force given in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // World-space force applied at a world point: adds the matching torque.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // World-space torque (N·m for ForceMode::Force).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Velocity (m/s) of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // A sleeping body is not simulated until something touches it or a setter wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Speed (m/s) below which a body may fall asleep after a while. Default 0.05.
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float metresPerSecond);

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the simulation's record of this body (null while disabled).
    detail::BodyState* State() const { return state_.get(); }

private:
    friend class detail::PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 50.0f;
    float sleepThreshold_ = 0.05f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RIGIDBODY_CONSTRAINTS_NONE;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_;
    bool inertiaSet_ = false;
    Vector3 inertiaTensor_{1.0f, 1.0f, 1.0f};
    // Values given while the body is not in the simulation, applied when it joins.
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;

    std::unique_ptr<detail::BodyState> state_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<RigidBody>& type);
};

}  // namespace engine
