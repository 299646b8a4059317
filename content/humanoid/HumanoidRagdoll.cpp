/*
 * Gives a humanoid its physics in two separate forms: one upright capsule on the root, and a tree
 * of jointed bodies on the bones. Layout holds the table behind the second form, and Build walks
 * it once, finding each bone through the animator, adding a body and collider, then joining it to
 * the body of its parent row. The bone bodies start kinematic with trigger colliders, so code
 * elsewhere has to release them before they fall.
 */
#include "content/humanoid/HumanoidRagdoll.h"

#include "content/humanoid/HumanoidTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace content {

using engine::HumanBodyBones;
using engine::Vector3;
using B = HumanBodyBones;
using S = PrimitiveShape;

// Each parent row must stand before its children, because Build connects a joint to a body it has
// already made. The parent is the nearest bone that has a body, not the skeleton's direct parent:
// the chest joins the hips past the spine, and the upper arms join the chest past the shoulders.
// The shares add up to 70/70, so changing one means balancing another to keep the total mass.
const std::array<RagdollBodyLayout, HumanoidRagdoll::BODY_COUNT>& HumanoidRagdoll::Layout() {
    // Mass shares after the usual segment tables: trunk about half the body, legs a third.
    static const std::array<RagdollBodyLayout, BODY_COUNT> layout = {{
        {B::Hips,
         B::LastBone,
         12.0f / 70.0f,
         S::Box,
         {0.30f, 0.20f, 0.20f},
         {0, -0.02f, 0},
         0,
         0,
         0,
         0},
        {B::Chest,
         B::Hips,
         14.0f / 70.0f,
         S::Box,
         {0.34f, 0.42f, 0.22f},
         {0, 0.04f, 0},
         -20,
         35,
         20,
         25},
        {B::Head,
         B::Chest,
         5.0f / 70.0f,
         S::Sphere,
         {0.11f, 0.11f, 0.11f},
         {0, 0.10f, 0.02f},
         -40,
         40,
         30,
         45},
        {B::LeftUpperArm,
         B::Chest,
         2.5f / 70.0f,
         S::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0, -0.14f, 0},
         -120,
         45,
         80,
         60},
        {B::RightUpperArm,
         B::Chest,
         2.5f / 70.0f,
         S::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0, -0.14f, 0},
         -120,
         45,
         80,
         60},
        {B::LeftLowerArm,
         B::LeftUpperArm,
         2.0f / 70.0f,
         S::Capsule,
         {0.045f, 0.42f, 0.045f},
         {0, -0.2f, 0},
         -140,
         5,
         5,
         60},
        {B::RightLowerArm,
         B::RightUpperArm,
         2.0f / 70.0f,
         S::Capsule,
         {0.045f, 0.42f, 0.045f},
         {0, -0.2f, 0},
         -140,
         5,
         5,
         60},
        {B::LeftUpperLeg,
         B::Hips,
         8.5f / 70.0f,
         S::Capsule,
         {0.08f, 0.42f, 0.08f},
         {0, -0.2f, 0},
         -110,
         30,
         35,
         30},
        {B::RightUpperLeg,
         B::Hips,
         8.5f / 70.0f,
         S::Capsule,
         {0.08f, 0.42f, 0.08f},
         {0, -0.2f, 0},
         -110,
         30,
         35,
         30},
        {B::LeftLowerLeg,
         B::LeftUpperLeg,
         6.5f / 70.0f,
         S::Capsule,
         {0.06f, 0.48f, 0.06f},
         {0, -0.23f, 0},
         -5,
         140,
         5,
         10},
        {B::RightLowerLeg,
         B::RightUpperLeg,
         6.5f / 70.0f,
         S::Capsule,
         {0.06f, 0.48f, 0.06f},
         {0, -0.23f, 0},
         -5,
         140,
         5,
         10},
    }};
    return layout;
}

void HumanoidRagdoll::AddCharacterBody(engine::SceneObject& root, float mass) {
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetMass(mass);
    // Without the freeze, contacts could tip the capsule over, and the whole skeleton under the
    // root would tip with it.
    body.SetConstraints(engine::FREEZE_ROTATION);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetHeight(HumanoidTemplate::CAPSULE_HEIGHT);
    capsule.SetRadius(HumanoidTemplate::CAPSULE_RADIUS);
    capsule.SetCenter({0.0f, HumanoidTemplate::CAPSULE_CENTRE, 0.0f});
}

void HumanoidRagdoll::Build(engine::Animator& animator, float mass) {
    // Indexed by bone number, not by row; slots of bones without a body stay null.
    std::array<engine::RigidBody*, engine::HUMAN_BONE_COUNT> bodies{};
    for (const RagdollBodyLayout& part : Layout()) {
        engine::Transform* bone = animator.GetBoneTransform(part.bone);
        if (!bone)
            continue;
        engine::SceneObject& o = bone->GetSceneObject();
        auto& body = o.AddComponent<engine::RigidBody>();
        // At a mass of 70 the chest gets 14 kg and each lower arm 2 kg.
        body.SetMass(mass * part.massShare);
        body.SetIsKinematic(true);
        // Stored before any child row is reached, since the child's joint reads this slot.
        bodies[static_cast<int>(part.bone)] = &body;

        engine::Collider* collider = nullptr;
        switch (part.shape) {
            case S::Box: {
                auto& box = o.AddComponent<engine::BoxCollider>();
                box.SetSize(part.size);
                box.SetCenter(part.centre);
                collider = &box;
                break;
            }
            case S::Capsule: {
                auto& capsule = o.AddComponent<engine::CapsuleCollider>();
                // For a capsule only x and y are read; z repeats the radius in the table.
                capsule.SetRadius(part.size.x);
                capsule.SetHeight(part.size.y);
                capsule.SetCenter(part.centre);
                collider = &capsule;
                break;
            }
            case S::Sphere: {
                auto& sphere = o.AddComponent<engine::SphereCollider>();
                sphere.SetRadius(part.size.x);
                sphere.SetCenter(part.centre);
                collider = &sphere;
                break;
            }
        }
        // The limbs overlap the root's capsule and each other, so solid colliders here would push
        // against the character while it is animated.
        collider->SetIsTrigger(true);

        // The hips are the top of the joint tree, so eleven bodies give ten joints.
        if (part.parent == B::LastBone)
            continue;
        auto& joint = o.AddComponent<engine::CharacterJoint>();
        joint.SetConnectedBody(bodies[static_cast<int>(part.parent)]);
        // The joint turns about the bone's own origin, which is where the limb pivots: the elbow
        // for a lower arm, the knee for a lower leg.
        joint.SetAnchor(Vector3::zero);
        joint.SetAxis(Vector3::right);
        joint.SetSwingAxis(Vector3::forward);
        // Low and high bound the bend separately. A lower leg runs from -5 to 140, so the knee
        // folds far back but hardly forwards, while a lower arm has -140 to 5 and folds the other
        // way.
        joint.SetLowTwistLimit({part.lowTwist, 0.0f, 0.0f});
        joint.SetHighTwistLimit({part.highTwist, 0.0f, 0.0f});
        joint.SetSwing1Limit({part.swing1, 0.0f, 0.0f});
        joint.SetSwing2Limit({part.swing2, 0.0f, 0.0f});
    }
}

}  // namespace content
