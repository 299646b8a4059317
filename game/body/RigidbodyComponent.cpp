/*
 * Fills the record of one ragdoll body, copying the joint's connected anchor at construction so
 * that later changes to the joint leave it untouched.
 */
#include "game/body/RigidbodyComponent.h"

namespace Tarnwick::Runtime {

RigidbodyComponent::RigidbodyComponent(engine::RigidBody* rigidBody, engine::CharacterJoint* joint,
                                       engine::Collider* collider)
    : rigidBody(rigidBody),
      joint(joint),
      connectedAnchorDefault(joint != nullptr ? joint->ConnectedAnchor() : engine::Vector3::zero),
      collider(collider) {}

}  // namespace Tarnwick::Runtime
