#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& reg) {
    reg.AddEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                         {"Impulse", ForceMode::Impulse},
                                         {"VelocityChange", ForceMode::VelocityChange},
                                         {"Acceleration", ForceMode::Acceleration}});
    reg.AddEnum<RigidbodyInterpolation>("RigidbodyInterpolation",
                                        {{"None", RigidbodyInterpolation::None},
                                         {"Interpolate", RigidbodyInterpolation::Interpolate}});
    reg.AddEnum<PhysicMaterialCombine>("PhysicMaterialCombine",
                                       {{"Average", PhysicMaterialCombine::Average},
                                        {"Multiply", PhysicMaterialCombine::Multiply},
                                        {"Minimum", PhysicMaterialCombine::Minimum},
                                        {"Maximum", PhysicMaterialCombine::Maximum}});
    reg.AddEnum<QueryTriggerInteraction>("QueryTriggerInteraction",
                                         {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                          {"Ignore", QueryTriggerInteraction::Ignore},
                                          {"Collide", QueryTriggerInteraction::Collide}});

    reg.AddAsset<PhysicMaterial>("PhysicMaterial")
        .Field("name", &PhysicMaterial::name)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);

    reg.AddRecord<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
    reg.AddRecord<SoftJointLimit>("SoftJointLimit")
        .Field("limit", &SoftJointLimit::limit)
        .Field("bounciness", &SoftJointLimit::bounciness)
        .Field("contactDistance", &SoftJointLimit::contactDistance);
    reg.AddRecord<WheelFrictionCurve>("WheelFrictionCurve")
        .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);

    reg.AddEnum<CollisionFlags>("CollisionFlags", {{"None", CollisionFlags::None},
                                                   {"Sides", CollisionFlags::Sides},
                                                   {"Above", CollisionFlags::Above},
                                                   {"Below", CollisionFlags::Below}});
    reg.Add<CharacterController>("CharacterController");
    reg.Add<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::Mass, &RigidBody::SetMass)
        .Default(1.0f)
        .Field("drag", &RigidBody::Drag, &RigidBody::SetDrag)
        .Default(0.0f)
        .Field("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag)
        .Default(0.05f)
        .Field("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity)
        .Default(true)
        .Field("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetIsKinematic)
        .Default(false)
        .Field("interpolation", &RigidBody::Interpolation, &RigidBody::SetInterpolation)
        // Bit set of RigidbodyConstraints: 2/4/8 freeze position x/y/z, 16/32/64 rotation.
        .Accessor<int>(
            "constraints", [](const RigidBody& b) { return static_cast<int>(b.Constraints()); },
            [](RigidBody& b, int c) {
                b.SetConstraints(static_cast<RigidbodyConstraints>(c & FREEZE_ALL));
            })
        .Default(0)
        .Field("centerOfMass", &RigidBody::CenterOfMass, &RigidBody::SetCenterOfMass)
        .Field("inertiaTensor", &RigidBody::InertiaTensor, &RigidBody::SetInertiaTensor)
        .Field("maxAngularVelocity", &RigidBody::MaxAngularVelocity,
               &RigidBody::SetMaxAngularVelocity)
        .Default(50.0f)
        .Field("sleepThreshold", &RigidBody::SleepThreshold, &RigidBody::SetSleepThreshold)
        .Default(0.05f)
        .Field("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity)
        .Default(Vector3::zero)
        .Field("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity)
        .Default(Vector3::zero)
        .Method("AddForce", &RigidBody::AddForce)
        .Method("AddRelativeForce", &RigidBody::AddRelativeForce)
        .Method("AddForceAtPosition", &RigidBody::AddForceAtPosition)
        .Method("AddTorque", &RigidBody::AddTorque)
        .Method("AddRelativeTorque", &RigidBody::AddRelativeTorque)
        .Method("MovePosition", &RigidBody::MovePosition)
        .Method("MoveRotation", &RigidBody::MoveRotation)
        .Method("Sleep", &RigidBody::Sleep)
        .Method("WakeUp", &RigidBody::WakeUp)
        .Method("IsSleeping", &RigidBody::IsSleeping)
        .Method("ResetCenterOfMass", &RigidBody::ResetCenterOfMass)
        .Method("ResetInertiaTensor", &RigidBody::ResetInertiaTensor)
        .Method("GetPointVelocity", &RigidBody::GetPointVelocity);

    reg.AddAbstract<Collider>("Collider")
        .Field("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Default(false)
        .Field("sharedMaterial", &Collider::SharedMaterial, &Collider::SetSharedMaterial)
        // The same shared material under its other name (there is no per-collider copy).
        .Field("material", &Collider::Material, &Collider::SetMaterial);
    reg.Add<BoxCollider>("BoxCollider", "Collider")
        .Field("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Default(Vector3::zero)
        .Field("size", &BoxCollider::Size, &BoxCollider::SetSize)
        .Default(Vector3::one);
    reg.Add<SphereCollider>("SphereCollider", "Collider")
        .Field("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Default(Vector3::zero)
        .Field("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)
        .Default(0.5f);
    reg.Add<CapsuleCollider>("CapsuleCollider", "Collider")
        .Field("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Default(Vector3::zero)
        .Field("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Default(0.5f)
        .Field("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Default(2.0f)
        .Field("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
        .Default(1);
    // Mesh and terrain data come from code (content generators, the terrain), not scene fields.
    reg.Add<MeshCollider>("MeshCollider", "Collider")
        .Field("convex", &MeshCollider::Convex, &MeshCollider::SetConvex)
        .Default(false);
    reg.Add<TerrainCollider>("TerrainCollider", "Collider");

    reg.AddAbstract<Joint>("Joint")
        .Accessor<Ref<RigidBody>>(
            "connectedBody", [](const Joint& j) { return Ref<RigidBody>(j.ConnectedBody()); },
            [](Joint& j, Ref<RigidBody> body) { j.SetConnectedBody(body.Get()); })
        .Field("anchor", &Joint::Anchor, &Joint::SetAnchor)
        .Default(Vector3::zero)
        .Field("axis", &Joint::Axis, &Joint::SetAxis)
        .Default(Vector3::right)
        .Field("autoConfigureConnectedAnchor", &Joint::AutoConfigureConnectedAnchor,
               &Joint::SetAutoConfigureConnectedAnchor)
        .Default(true)
        .Field("connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor)
        .Field("enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision)
        .Default(false);
    reg.Add<CharacterJoint>("CharacterJoint", "Joint")
        .Field("swingAxis", &CharacterJoint::SwingAxis, &CharacterJoint::SetSwingAxis)
        .Default(Vector3::up)
        .Field("lowTwistLimit", &CharacterJoint::LowTwistLimit, &CharacterJoint::SetLowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::HighTwistLimit,
               &CharacterJoint::SetHighTwistLimit)
        .Field("swing1Limit", &CharacterJoint::Swing1Limit, &CharacterJoint::SetSwing1Limit)
        .Field("swing2Limit", &CharacterJoint::Swing2Limit, &CharacterJoint::SetSwing2Limit);
    reg.Add<HingeJoint>("HingeJoint", "Joint")
        .Field("useSpring", &HingeJoint::UseSpring, &HingeJoint::SetUseSpring)
        .Default(false)
        .Field("spring", &HingeJoint::Spring, &HingeJoint::SetSpring)
        .Accessor<float>(
            "angle", [](const HingeJoint& h) { return h.Angle(); }, [](HingeJoint&, float) {});

    reg.Add<WheelCollider>("WheelCollider")
        .Field("center", &WheelCollider::Center, &WheelCollider::SetCenter)
        .Default(Vector3::zero)
        .Field("radius", &WheelCollider::Radius, &WheelCollider::SetRadius)
        .Default(0.5f)
        .Field("suspensionDistance", &WheelCollider::SuspensionDistance,
               &WheelCollider::SetSuspensionDistance)
        .Default(0.3f)
        .Field("mass", &WheelCollider::Mass, &WheelCollider::SetMass)
        .Default(20.0f)
        .Field("wheelDampingRate", &WheelCollider::WheelDampingRate,
               &WheelCollider::SetWheelDampingRate)
        .Default(0.25f)
        .Field("suspensionSpring", &WheelCollider::SuspensionSpring,
               &WheelCollider::SetSuspensionSpring)
        .Field("forwardFriction", &WheelCollider::ForwardFriction,
               &WheelCollider::SetForwardFriction)
        .Field("sidewaysFriction", &WheelCollider::SidewaysFriction,
               &WheelCollider::SetSidewaysFriction)
        .Field("motorTorque", &WheelCollider::MotorTorque, &WheelCollider::SetMotorTorque)
        .Default(0.0f)
        .Field("brakeTorque", &WheelCollider::BrakeTorque, &WheelCollider::SetBrakeTorque)
        .Default(0.0f)
        .Field("steerAngle", &WheelCollider::SteerAngle, &WheelCollider::SetSteerAngle)
        .Default(0.0f)
        .Accessor<float>(
            "rpm", [](const WheelCollider& w) { return w.Rpm(); }, [](WheelCollider&, float) {})
        .Method("IsGrounded", &WheelCollider::IsGrounded);
}

}  // namespace engine
