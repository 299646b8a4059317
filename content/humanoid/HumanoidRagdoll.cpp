#include "content/humanoid/HumanoidRagdoll.h"

namespace content {

using engine::HumanBodyBones;
using engine::Vector3;
using B = HumanBodyBones;
using S = PrimitiveShape;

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
         20,
         25,
         15},
        {B::Head,
         B::Chest,
         5.0f / 70.0f,
         S::Sphere,
         {0.11f, 0.11f, 0.11f},
         {0, 0.10f, 0.02f},
         -40,
         40,
         35,
         25},
        {B::LeftUpperArm,
         B::Chest,
         2.5f / 70.0f,
         S::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0, -0.14f, 0},
         -70,
         30,
         90,
         70},
        {B::RightUpperArm,
         B::Chest,
         2.5f / 70.0f,
         S::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0, -0.14f, 0},
         -70,
         30,
         90,
         70},
        {B::LeftLowerArm,
         B::LeftUpperArm,
         2.0f / 70.0f,
         S::Capsule,
         {0.045f, 0.42f, 0.045f},
         {0, -0.2f, 0},
         -5,
         140,
         10,
         5},
        {B::RightLowerArm,
         B::RightUpperArm,
         2.0f / 70.0f,
         S::Capsule,
         {0.045f, 0.42f, 0.045f},
         {0, -0.2f, 0},
         -5,
         140,
         10,
         5},
        {B::LeftUpperLeg,
         B::Hips,
         8.5f / 70.0f,
         S::Capsule,
         {0.08f, 0.42f, 0.08f},
         {0, -0.2f, 0},
         -30,
         100,
         40,
         30},
        {B::RightUpperLeg,
         B::Hips,
         8.5f / 70.0f,
         S::Capsule,
         {0.08f, 0.42f, 0.08f},
         {0, -0.2f, 0},
         -30,
         100,
         40,
         30},
        {B::LeftLowerLeg,
         B::LeftUpperLeg,
         6.5f / 70.0f,
         S::Capsule,
         {0.06f, 0.48f, 0.06f},
         {0, -0.23f, 0},
         -140,
         5,
         5,
         5},
        {B::RightLowerLeg,
         B::RightUpperLeg,
         6.5f / 70.0f,
         S::Capsule,
         {0.06f, 0.48f, 0.06f},
         {0, -0.23f, 0},
         -140,
         5,
         5,
         5},
    }};
    return layout;
}

void HumanoidRagdoll::AddCharacterBody(engine::SceneObject& root, float mass) {
    // Physics components are added here once the physics module is on main.
    (void)root;
    (void)mass;
}

void HumanoidRagdoll::Build(engine::Animator& animator, float mass) {
    (void)animator;
    (void)mass;
}

}  // namespace content
