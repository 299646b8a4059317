/*
 * Checks the humanoid's ragdoll in three conditions: as prepared, while it follows the animation,
 * and after it is let go. The parts come from the ragdoll's layout, which names the bone and the
 * parent bone of each body. While animated, the limbs are kinematic triggers, and because physics
 * runs before animation in a frame they trail the bones by one frame. To let go, a test switches
 * off the animator, the character's own body and its capsule, moves the character, steps once, and
 * only then makes the limbs dynamic and solid.
 */
#include "content/humanoid/HumanoidRagdoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;
using content::HumanoidRagdoll;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Both systems and the ground are set up before the player, in the order the members are declared.
struct HumanoidRagdollTest : ::testing::Test {
    World world;
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>();
    AnimationSystem& animation = world.AddSystem<AnimationSystem>();
    SceneObject& ground = MakeGround();
    // Without the character controller the parameters set here drive the animator alone (and
    // root motion moves the character).
    SceneObject& player = content::HumanoidTemplate::Build(Options());
    Animator& animator = *player.GetComponent<Animator>();

    static content::HumanoidOptions Options() {
        content::HumanoidOptions o;
        o.characterController = false;
        return o;
    }
    static SceneObject& MakeGround() {
        SceneObject& g = SceneObject::Create("Ground");
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({40, 1, 40});
        // One metre thick and centred at -0.5, so the top face lies at y = 0.
        box.SetCenter({0, -0.5f, 0});
        return g;
    }
};

}  // namespace

TEST_F(HumanoidRagdollTest, CharacterBodyIsAFrozenUprightCapsule) {
    auto* body = player.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 70.0f);
    EXPECT_FALSE(body->IsKinematic());
    // Masked first, so other constraints may be set as well, but each rotation bit must be there.
    EXPECT_EQ(body->Constraints() & FREEZE_ROTATION, FREEZE_ROTATION);
    auto* capsule = player.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.3f);
    // Half of the 1.8 m height, which puts the capsule's lower end at the character's feet.
    EXPECT_EQ(capsule->Center(), Vector3(0, 0.9f, 0));
    EXPECT_EQ(capsule->Direction(), 1);
    EXPECT_FALSE(capsule->IsTrigger());
}

TEST_F(HumanoidRagdollTest, PreparedRagdollIsKinematicTriggersJoinedToParentBones) {
    std::vector<RigidBody*> bodies;
    player.GetComponentsInChildren<RigidBody>(bodies, true);
    // The search from the player also finds the character's own body. It is taken out so that the
    // count and the mass cover the limbs alone.
    std::erase(bodies, player.GetComponent<RigidBody>());
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(HumanoidRagdoll::BODY_COUNT));
    float total = 0.0f;
    for (RigidBody* b : bodies) {
        SCOPED_TRACE(b->GetSceneObject().Name());
        total += b->Mass();
        EXPECT_TRUE(b->IsKinematic());
        std::vector<Collider*> colliders;
        b->GetSceneObject().GetComponents<Collider>(colliders);
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_TRUE(colliders[0]->IsTrigger());
    }
    // The limbs together weigh as much as the single character body, 70.
    EXPECT_NEAR(total, 70.0f, 1e-3f);
    for (const auto& part : HumanoidRagdoll::Layout()) {
        SceneObject& bone = animator.GetBoneTransform(part.bone)->GetSceneObject();
        SCOPED_TRACE(bone.Name());
        auto* joint = bone.GetComponent<CharacterJoint>();
        // LastBone as a parent marks the part at the top of the chain, which has no joint.
        if (part.parent == HumanBodyBones::LastBone) {
            EXPECT_EQ(joint, nullptr);  // the hips hang from nothing
            continue;
        }
        ASSERT_NE(joint, nullptr);
        RigidBody* parentBody =
            animator.GetBoneTransform(part.parent)->GetSceneObject().GetComponent<RigidBody>();
        // Joined to the body of the parent named in the layout, which need not be the bone's
        // direct parent transform.
        EXPECT_EQ(joint->ConnectedBody(), parentBody);
        // The low limit must lie strictly below the high one, or the joint would have no range to
        // twist in.
        EXPECT_LT(joint->LowTwistLimit().limit, joint->HighTwistLimit().limit);
        EXPECT_GE(joint->LowTwistLimit().limit, -177.0f);
        EXPECT_LE(joint->HighTwistLimit().limit, 177.0f);
        for (float swing : {joint->Swing1Limit().limit, joint->Swing2Limit().limit}) {
            EXPECT_GE(swing, 0.0f);
            EXPECT_LE(swing, 177.0f);
        }
    }
    // Knees fold backwards only, hips and elbows forwards.
    const auto& layout = HumanoidRagdoll::Layout();
    // The sign of the large limit gives the folding direction. With the signs swapped the ranges
    // would be just as wide and pass the checks above, but the limb would fold the wrong way.
    for (const auto& part : layout) {
        if (part.bone == HumanBodyBones::LeftLowerLeg) {
            EXPECT_GT(part.highTwist, 90.0f);
        }
        if (part.bone == HumanBodyBones::LeftUpperLeg ||
            part.bone == HumanBodyBones::LeftLowerArm) {
            EXPECT_LT(part.lowTwist, -90.0f);
        }
    }
}

TEST_F(HumanoidRagdollTest, KinematicBodiesFollowTheAnimatedBones) {
    // Frames as long as the physics step: each frame steps physics once, before the animation,
    // so the simulated bodies stand where the bones were at the end of the previous frame.
    const float step = 0.02f;
    const int speed = Animator::StringToHash("Speed");
    // One second of lead-in. SetFloat moves Speed towards 0.5 with damping, a little per call, so
    // it has to be called in every frame.
    for (int i = 0; i < 50; ++i) {
        animator.SetFloat(speed, 0.5f, 0.1f, step);
        world.Step(step);
    }
    // A bone, its ragdoll body and the bone's pose as it was before the current step.
    struct Held {
        Transform* bone;
        RigidBody* body;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Held> bones;
    for (const auto& part : HumanoidRagdoll::Layout()) {
        Transform* bone = animator.GetBoneTransform(part.bone);
        bones.push_back({bone, bone->GetSceneObject().GetComponent<RigidBody>(), {}, {}});
    }
    float travelled = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // Recorded before the step, because the step animates the bones on to their next pose.
        for (Held& h : bones) {
            h.position = h.bone->Position();
            h.rotation = h.bone->Rotation();
        }
        // Index 2 is the head in the layout's order, as the ray check below relies on; reordering
        // the layout would break it.
        const Vector3 headBefore = bones[2].position;
        animator.SetFloat(speed, 0.5f, 0.1f, step);
        world.Step(step);
        for (const Held& h : bones) {
            SCOPED_TRACE(h.bone->GetSceneObject().Name() + " frame " + std::to_string(i));
            ASSERT_TRUE(h.body->IsKinematic());
            // Compared with the recorded pose, not with where the bone is now, as the body trails
            // by one frame.
            EXPECT_LT(Vector3::Distance(h.body->Position(), h.position), 1e-4f);
            EXPECT_LT(Quaternion::Angle(h.body->Rotation(), h.rotation), 0.1f);
            // Largest move of any bone in a single frame, used at the end to show that the bodies
            // had something to follow.
            travelled = std::max(travelled, Vector3::Distance(h.position, h.bone->Position()));
        }
        // Physics queries see the head's collider where the head was animated.
        const Vector3 headCentre = bones[2].rotation * Vector3(0, 0.10f, 0.02f) + headBefore;
        std::vector<RaycastHit> hits;
        // Cast from 1 m above the head's centre, straight down. Triggers have to be included,
        // since the limb colliders are triggers while animated, and all hits are gathered so that
        // the head can be picked out by name.
        Physics::RaycastAll(Ray(headCentre + Vector3(0, 1, 0), Vector3::down), hits, 2.0f,
                            Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Collide);
        const auto head = std::find_if(hits.begin(), hits.end(), [](const RaycastHit& h) {
            return h.collider && h.collider.Get()->GetSceneObject().Name() == "Head";
        });
        ASSERT_NE(head, hits.end());
        // The first surface met from above is the top of the head's collider, 0.11 m over its
        // centre.
        EXPECT_NEAR(head->point.y, headCentre.y + 0.11f, 2e-3f);
    }
    // The bones did move meanwhile (the pose is not standing still).
    EXPECT_GT(travelled, 0.02f);
}

// The ragdoll let go from 100 m (every limb dynamic and solid, the animation and the character
// body off) lands on a 0.2 m slab and on terrain: no limb passes through, thin as they are, at
// the 44 m/s a 100 m fall ends with.
TEST_F(HumanoidRagdollTest, RagdollDroppedFrom100MetresLandsOnThinSlabAndTerrain) {
    auto& slab = SceneObject::Create("Slab");
    // Half the 0.2 m thickness below zero, so the top is at y = 0. At 44 m/s a limb covers about
    // 0.73 m in 1/60 s, several times the slab's thickness.
    slab.GetTransform().SetPosition({100, -0.1f, 0});
    slab.AddComponent<BoxCollider>().SetSize({20, 0.2f, 20});
    auto& terrainObject = SceneObject::Create("Terrain");
    // The terrain is 20 m wide from this corner, which puts the drop at x = 200, z = 0 over its
    // middle.
    terrainObject.GetTransform().SetPosition({190, 0, -10});
    auto& terrain = terrainObject.AddComponent<TerrainCollider>();
    std::vector<float> heights(9 * 9);
    // Repeatable bumps between 0.1 and 0.9, 2.5 m apart (eight intervals over 20 m).
    for (std::size_t i = 0; i < heights.size(); ++i)
        heights[i] = 0.5f + 0.4f * std::sin(static_cast<float>(i));
    ASSERT_TRUE(terrain.SetHeights(9, 9, heights, {20, 1, 20}));

    struct Drop {
        const char* name;
        Vector3 at;
    };
    std::vector<std::pair<const Drop*, SceneObject*>> dropped;
    // The list above keeps pointers to these entries, so they must outlive the loop.
    static const Drop DROPS[] = {{"SlabDrop", {100, 100, 0}}, {"TerrainDrop", {200, 100, 0}}};
    for (const Drop& d : DROPS) {
        content::HumanoidOptions o = Options();
        // The name matters later: the loops over the bodies use it to tell the character's root
        // from its limbs.
        o.name = d.name;
        o.visuals = false;
        SceneObject& h = content::HumanoidTemplate::Build(o);
        // With the animator running, the limbs would go on being posed; the root's body and
        // capsule would add a second, solid shape around them.
        h.GetComponent<Animator>()->SetEnabled(false);
        h.GetComponent<RigidBody>()->SetEnabled(false);
        h.GetComponent<CapsuleCollider>()->SetEnabled(false);
        h.GetTransform().SetPosition(d.at);
        dropped.emplace_back(&d, &h);
    }
    // The limbs are still kinematic in this step, so they are let go only after the character has
    // been moved up.
    world.Step(DT);
    for (auto& [d, h] : dropped) {
        std::vector<RigidBody*> bodies;
        h->GetComponentsInChildren(bodies);
        for (RigidBody* b : bodies) {
            if (b->GetSceneObject().Name() == d->name)
                continue;
            b->SetIsKinematic(false);
            std::vector<Collider*> colliders;
            b->GetSceneObject().GetComponents(colliders);
            for (Collider* c : colliders)
                c->SetIsTrigger(false);
        }
    }
    // Six seconds: falling 100 m takes about 4.5 s, leaving roughly 1.5 s to come to rest.
    for (int i = 0; i < 6 * 60; ++i)
        world.Step(DT);
    for (auto& [d, h] : dropped) {
        std::vector<RigidBody*> bodies;
        h->GetComponentsInChildren(bodies);
        for (RigidBody* b : bodies) {
            if (b->GetSceneObject().Name() == d->name)
                continue;
            SCOPED_TRACE(std::string(d->name) + " " + b->GetSceneObject().Name());
            const Vector3 p = b->WorldCenterOfMass();
            // x below 150 means the slab drop. For the other, the terrain's corner (190, -10) is
            // subtracted: a limb at x = 200, z = 0 is sampled at (10, 10).
            const float surface =
                d->at.x < 150.0f ? 0.0f : terrain.SampleHeight(p.x - 190.0f, p.z + 10.0f);
            // The terrain's triangles lie up to a decimetre off its bilinear samples here; a limb
            // that fell through would be metres below.
            EXPECT_GT(p.y, surface - (d->at.x < 150.0f ? 0.05f : 0.25f)) << "fell through";
            // The upper bound catches a limb that never fell or was thrown back up, which the
            // lower bound alone would accept.
            EXPECT_LT(p.y, surface + 1.0f) << "did not come down";
        }
    }
}
