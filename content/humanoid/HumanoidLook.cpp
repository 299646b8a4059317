/*
 * Supplies the table of simple shapes that gives the humanoid a visible body, each entry tying a
 * shape, its size, an offset and a colour to one bone. Torso, head, limbs and extremities are
 * listed from the hips outwards, with left and right bones side by side. The table is built once
 * and shared by every caller, so it describes the look in general and holds nothing about a single
 * character.
 */
#include "content/humanoid/HumanoidLook.h"

namespace content {

using engine::Color;
using engine::HumanBodyBones;
using engine::Vector3;
using B = HumanBodyBones;

// The static table is initialised on the first call only; later calls set up the three colours
// again but do not read them. Left and right entries carry the same numbers except the shoulders,
// whose x offsets are mirrored (-0.09 and 0.09), so a change to one side needs the same change on
// the other.
const std::vector<BonePrimitive>& HumanoidLook::Primitives() {
    // Wooden-mannequin tones: torso and head lighter, limbs a shade darker.
    const Color body(0.82f, 0.68f, 0.50f);
    // Used for the upper and lower arms and legs.
    const Color limb(0.74f, 0.60f, 0.43f);
    // The darkest tone, for neck, shoulders, hands, feet and toes.
    const Color joint(0.62f, 0.50f, 0.36f);
    static const std::vector<BonePrimitive> primitives = {
        // The torso: three overlapping rounded pieces (pelvis, waist, ribcage) that read as one
        // body; boxes showed seams and corners between them.
        {B::Hips, PrimitiveShape::Sphere, {0.155f, 0.16f, 0.105f}, {0.0f, 0.02f, 0.0f}, body},
        {B::Spine, PrimitiveShape::Sphere, {0.15f, 0.19f, 0.1f}, {0.0f, 0.07f, 0.0f}, body},
        {B::Chest, PrimitiveShape::Sphere, {0.18f, 0.19f, 0.115f}, {0.0f, 0.09f, 0.0f}, body},
        {B::Neck, PrimitiveShape::Capsule, {0.045f, 0.12f, 0.045f}, {0.0f, 0.05f, 0.0f}, joint},
        {B::Head, PrimitiveShape::Sphere, {0.10f, 0.10f, 0.10f}, {0.0f, 0.10f, 0.02f}, body},
        {B::LeftShoulder,
         PrimitiveShape::Sphere,
         {0.05f, 0.05f, 0.05f},
         {-0.09f, 0.0f, 0.0f},
         joint},
        {B::RightShoulder,
         PrimitiveShape::Sphere,
         {0.05f, 0.05f, 0.05f},
         {0.09f, 0.0f, 0.0f},
         joint},
        {B::LeftUpperArm,
         PrimitiveShape::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0.0f, -0.14f, 0.0f},
         limb},
        {B::RightUpperArm,
         PrimitiveShape::Capsule,
         {0.05f, 0.30f, 0.05f},
         {0.0f, -0.14f, 0.0f},
         limb},
        {B::LeftLowerArm,
         PrimitiveShape::Capsule,
         {0.04f, 0.27f, 0.04f},
         {0.0f, -0.125f, 0.0f},
         limb},
        {B::RightLowerArm,
         PrimitiveShape::Capsule,
         {0.04f, 0.27f, 0.04f},
         {0.0f, -0.125f, 0.0f},
         limb},
        {B::LeftHand, PrimitiveShape::Box, {0.05f, 0.16f, 0.09f}, {0.0f, -0.08f, 0.0f}, joint},
        {B::RightHand, PrimitiveShape::Box, {0.05f, 0.16f, 0.09f}, {0.0f, -0.08f, 0.0f}, joint},
        {B::LeftUpperLeg,
         PrimitiveShape::Capsule,
         {0.075f, 0.42f, 0.075f},
         {0.0f, -0.2f, 0.0f},
         limb},
        {B::RightUpperLeg,
         PrimitiveShape::Capsule,
         {0.075f, 0.42f, 0.075f},
         {0.0f, -0.2f, 0.0f},
         limb},
        {B::LeftLowerLeg,
         PrimitiveShape::Capsule,
         {0.055f, 0.41f, 0.055f},
         {0.0f, -0.2f, 0.0f},
         limb},
        {B::RightLowerLeg,
         PrimitiveShape::Capsule,
         {0.055f, 0.41f, 0.055f},
         {0.0f, -0.2f, 0.0f},
         limb},
        // Feet reach from the ankle down to the sole (0.1 m) and forwards to the toe joint.
        {B::LeftFoot, PrimitiveShape::Box, {0.09f, 0.10f, 0.20f}, {0.0f, -0.05f, 0.04f}, joint},
        {B::RightFoot, PrimitiveShape::Box, {0.09f, 0.10f, 0.20f}, {0.0f, -0.05f, 0.04f}, joint},
        {B::LeftToes, PrimitiveShape::Box, {0.09f, 0.05f, 0.07f}, {0.0f, -0.005f, 0.035f}, joint},
        {B::RightToes, PrimitiveShape::Box, {0.09f, 0.05f, 0.07f}, {0.0f, -0.005f, 0.035f}, joint},
    };
    // The reference stays valid after the call because the table has static storage.
    return primitives;
}

}  // namespace content
