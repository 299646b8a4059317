/*
 * Enters the physics enums, records, material asset and components in a TypeRegistry under string
 * names. RegisterPhysicsTypes is a plain list of calls on the registry it is given and keeps no
 * state of its own.
 */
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
    reg.AddEnum<ForceMode>("ForceMode");
    reg.AddEnum<RigidbodyInterpolation>("RigidbodyInterpolation");
    reg.AddEnum<PhysicMaterialCombine>("PhysicMaterialCombine");
    reg.AddEnum<QueryTriggerInteraction>("QueryTriggerInteraction");

    reg.AddAsset<PhysicMaterial>("PhysicMaterial");

    reg.AddRecord<JointSpring>("JointSpring");
    reg.AddRecord<SoftJointLimit>("SoftJointLimit");
    reg.AddRecord<WheelFrictionCurve>("WheelFrictionCurve");

    // CollisionFlags passes its names and values here, unlike the four enums above, which are
    // registered by name alone.
    reg.AddEnum<CollisionFlags>("CollisionFlags", {{"None", CollisionFlags::None},
                                                   {"Sides", CollisionFlags::Sides},
                                                   {"Above", CollisionFlags::Above},
                                                   {"Below", CollisionFlags::Below}});
    reg.Add<CharacterController>("CharacterController");
    reg.Add<RigidBody>("RigidBody");

    // The concrete colliders below name this entry as their base by string, so a rename has to
    // change this line and the five below together.
    reg.AddAbstract<Collider>("Collider");
    reg.Add<BoxCollider>("BoxCollider", "Collider");
    reg.Add<SphereCollider>("SphereCollider", "Collider");
    reg.Add<CapsuleCollider>("CapsuleCollider", "Collider");
    // Mesh and terrain data come from code (content generators, the terrain), not scene fields.
    reg.Add<MeshCollider>("MeshCollider", "Collider");
    reg.Add<TerrainCollider>("TerrainCollider", "Collider");

    reg.AddAbstract<Joint>("Joint");
    reg.Add<CharacterJoint>("CharacterJoint", "Joint");
    reg.Add<HingeJoint>("HingeJoint", "Joint");

    // Registered without a base name: although its name ends in Collider, it is not entered under
    // the Collider entry.
    reg.Add<WheelCollider>("WheelCollider");
}

}  // namespace engine
