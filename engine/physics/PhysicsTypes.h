#pragma once

namespace engine {

class TypeRegistry;

// Registers the physics types for scene files, templates, the inspector and scenarios:
// the PhysicMaterial asset; records JointSpring, SoftJointLimit, WheelFrictionCurve; enums
// ForceMode, RigidbodyInterpolation, PhysicMaterialCombine, QueryTriggerInteraction; components
// RigidBody, Collider (abstract) with BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, TerrainCollider, Joint (abstract) with CharacterJoint and HingeJoint, and
// WheelCollider, with their fields and public operations.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
