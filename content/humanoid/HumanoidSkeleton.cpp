/*
 * Creates the humanoid's bones as a hierarchy of plain scene objects from a fixed table of
 * offsets. Build walks the table once and keeps each new object by bone number, so that later rows
 * can find their parent. The root's layer has to be set beforehand, because the bones copy it.
 */
#include "content/humanoid/HumanoidSkeleton.h"

#include <string>

#include "engine/core/Scene.h"

namespace content {

using engine::HumanBodyBones;
using engine::Vector3;
using B = HumanBodyBones;

// The leg offsets must agree with the heights in the header: 0.98 - 0.07 - 0.405 - 0.405 leaves
// the ankle 0.10 above the ground, which is ANKLE_HEIGHT.
const std::array<HumanoidBoneLayout, engine::HUMAN_BONE_COUNT>& HumanoidSkeleton::Layout() {
    static const std::array<HumanoidBoneLayout, engine::HUMAN_BONE_COUNT> layout = {{
        {B::Hips, B::LastBone, {0.0f, HIPS_HEIGHT, 0.0f}},
        {B::LeftUpperLeg, B::Hips, {-0.09f, -HIP_DROP, 0.0f}},
        {B::RightUpperLeg, B::Hips, {0.09f, -HIP_DROP, 0.0f}},
        {B::LeftLowerLeg, B::LeftUpperLeg, {0.0f, -THIGH_LENGTH, 0.0f}},
        {B::RightLowerLeg, B::RightUpperLeg, {0.0f, -THIGH_LENGTH, 0.0f}},
        {B::LeftFoot, B::LeftLowerLeg, {0.0f, -SHIN_LENGTH, 0.0f}},
        {B::RightFoot, B::RightLowerLeg, {0.0f, -SHIN_LENGTH, 0.0f}},
        {B::Spine, B::Hips, {0.0f, 0.10f, 0.0f}},
        {B::Chest, B::Spine, {0.0f, 0.17f, 0.0f}},
        {B::Neck, B::Chest, {0.0f, 0.25f, 0.0f}},
        {B::Head, B::Neck, {0.0f, 0.10f, 0.0f}},
        {B::LeftShoulder, B::Chest, {-0.04f, 0.19f, 0.0f}},
        {B::RightShoulder, B::Chest, {0.04f, 0.19f, 0.0f}},
        {B::LeftUpperArm, B::LeftShoulder, {-0.14f, 0.0f, 0.0f}},
        {B::RightUpperArm, B::RightShoulder, {0.14f, 0.0f, 0.0f}},
        {B::LeftLowerArm, B::LeftUpperArm, {0.0f, -0.28f, 0.0f}},
        {B::RightLowerArm, B::RightUpperArm, {0.0f, -0.28f, 0.0f}},
        {B::LeftHand, B::LeftLowerArm, {0.0f, -0.25f, 0.0f}},
        {B::RightHand, B::RightLowerArm, {0.0f, -0.25f, 0.0f}},
        {B::LeftToes, B::LeftFoot, {0.0f, -0.07f, 0.13f}},
        {B::RightToes, B::RightFoot, {0.0f, -0.07f, 0.13f}},
    }};
    return layout;
}

engine::SceneObject& HumanoidSkeleton::Build(engine::SceneObject& root) {
    std::array<engine::SceneObject*, engine::HUMAN_BONE_COUNT> made{};
    engine::Scene* scene = root.GetScene();
    for (const HumanoidBoneLayout& b : Layout()) {
        std::string name(engine::HumanBoneName(b.bone));
        // A root outside any scene gets bones outside any scene too.
        engine::SceneObject& o =
            scene ? scene->CreateObject(std::move(name)) : engine::SceneObject::Create(name);
        o.SetLayer(root.Layer());
        // A child listed before its parent would find a null slot here and crash on the next use.
        engine::SceneObject* parent =
            b.parent == B::LastBone ? &root : made[static_cast<int>(b.parent)];
        // Parented first, so that the offset set next is measured in the parent's frame wherever
        // the root stands.
        o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.GetTransform().SetLocalPosition(b.localPosition);
        made[static_cast<int>(b.bone)] = &o;
    }
    return *made[static_cast<int>(B::Hips)];
}

}  // namespace content
