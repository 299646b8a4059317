/*
 * Runs the footstep component on a real character and counts the clips that reach the capture
 * backend. The component adds up the distance covered on the ground, plays a step once the
 * interval is reached and starts again from zero; jumps and landings sound on their own. The
 * surface comes from a downward ray, by physics material or by terrain texture. Distance is first
 * measured from the world origin, so the start position of a rig decides whether a step sounds
 * while it stands still.
 */
#include "game/character/SimpleFootstepSystem.h"

#include <gtest/gtest.h>

#include "game/character/INC.h"
#include "tests/character/FootstepFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace footsteps;
using Tarnwick::INC;
using Tarnwick::Runtime::SimpleFootstepSystem;

namespace {

TEST(SimpleFootstepSystemTest, ANewComponentHasTheDocumentedSettings) {
    FootstepRig rig({-10, 0, 0});
    SimpleFootstepSystem& f = rig.player->AddComponent<SimpleFootstepSystem>();
    EXPECT_FLOAT_EQ(f.GetStepInterval(), 1.0f);
    EXPECT_EQ(f.GetFootstepProperties(), nullptr);
    EXPECT_EQ(f.GetController(), rig.controller);
    EXPECT_EQ(f.GetAudioSource(), rig.source);
    // Every bit but 21 is set, which leaves out the player's layer.
    EXPECT_EQ(f.GetIgnoreLayer(), engine::LayerMask{0xffdfffffu});
    EXPECT_FLOAT_EQ(f.GetMovedInterval(), 0.0f);
    // The scene's terrain was found and its splat map read.
    EXPECT_EQ(f.GetTerrainTextureDetector().GetTerrainData(), rig.terrainData);
    // Grass, sand and rock: the rock layer counts although the fixture paints none of it.
    EXPECT_EQ(f.GetTerrainTextureDetector().GetNumTextures(), 3);
}

TEST(SimpleFootstepSystemTest, SurfacesAreFoundByMaterialOrByTerrainTexture) {
    FootstepRig rig({-10, 0, 0});
    SimpleFootstepSystem& f = rig.AddFootsteps();
    struct Case {
        Vector3 from;
        std::shared_ptr<engine::PhysicMaterial> material;
        std::shared_ptr<engine::Texture> texture;
    };
    // Rays start 1 m above the floor and reach 5 m. Deck and plate must match by material alone,
    // the terrain by texture alone, and the plain floor by neither, which gives the empty
    // property.
    for (const Case& c :
         {Case{{DECK_X, 1, 0}, rig.wood, nullptr}, Case{{PLATE_X, 1, 5}, rig.metal, nullptr},
          Case{{-10, 1, 5}, nullptr, rig.grass}, Case{{10, 1, -5}, nullptr, rig.sand},
          // The course ground beyond: no material, not terrain.
          Case{{PLAIN_X, 1, 0}, nullptr, nullptr}}) {
        SCOPED_TRACE(c.from.x);
        const auto& p = f.GetFootstepPropertyOfSurface(c.from, Vector3::down, 5.0f);
        EXPECT_EQ(p.GetPhysicMaterial(), c.material);
        EXPECT_EQ(p.GetTexture(), c.texture);
        EXPECT_EQ(p.IsEmpty(), !c.material && !c.texture);
    }
    // Out of reach.
    EXPECT_TRUE(f.GetFootstepPropertyOfSurface({DECK_X, 3, 0}, Vector3::down, 1.0f).IsEmpty());
}

TEST(SimpleFootstepSystemTest, ATextureMatchesOnlyCollidersTaggedTerrain) {
    FootstepRig rig({-10, 0, 0});
    SimpleFootstepSystem& f = rig.AddFootsteps();
    // Establishes that the same ray does find grass, so the empty result below can come from the
    // changed tag alone.
    ASSERT_FALSE(f.GetFootstepPropertyOfSurface({-10, 1, 0}, Vector3::down, 5).IsEmpty());
    rig.terrain->SetTag("Untagged");
    EXPECT_TRUE(f.GetFootstepPropertyOfSurface({-10, 1, 0}, Vector3::down, 5).IsEmpty());
}

TEST(SimpleFootstepSystemTest, WalkingThreeMetresPlaysThreeSteps) {
    // Started near the origin so that the first measurement counts (almost) nothing.
    FootstepRig rig({-0.5f, 0, -0.5f});
    rig.AddFootsteps();
    rig.Seconds(0.5f);
    ASSERT_TRUE(rig.controller->IsGrounded());
    // The start is about 0.71 m from the origin, below the 1 m interval, so standing still must
    // not sound a step.
    EXPECT_EQ(rig.AllSteps(), 0u);
    // Walk on grass (x < 0) until 3.2 m are covered: three steps, not four (each step starts a
    // fresh metre, losing at most one frame's distance).
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    const Vector3 start = rig.Position();
    float travelled = 0.0f;
    Vector3 last = start;
    // The distance is summed frame by frame from the real positions. The cap of 600 frames ends
    // the loop if the character gets stuck, and the step count then fails.
    for (int frame = 0; frame < 600 && travelled < 3.2f; ++frame) {
        rig.Frames(1);
        travelled += Vector3::Distance(last, rig.Position());
        last = rig.Position();
    }
    EXPECT_EQ(rig.Steps(Surface::Grass), 3u);
    EXPECT_EQ(rig.AllSteps(), 3u);
}

TEST(SimpleFootstepSystemTest, TheFirstGroundedFrameStepsForTheWayFromTheOrigin) {
    FootstepRig rig({-10, 0, 5});
    rig.AddFootsteps();
    rig.Seconds(1.0f);  // standing still all along
    // The start is about 11.2 m from the origin, yet one step sounds and not eleven: a step clears
    // the distance instead of taking one interval off it.
    EXPECT_EQ(rig.Steps(Surface::Grass), 1u);
    EXPECT_EQ(rig.AllSteps(), 1u);
    EXPECT_LT(rig.footstepSystem->GetMovedInterval(), 0.01f);
}

TEST(SimpleFootstepSystemTest, StepsSoundLikeTheSurfaceUnderfoot) {
    struct Case {
        float x;
        Surface sound;
    };
    // Sand expects the Concrete sounds because the fixture gives its sand entry those clips.
    for (const Case& c : {Case{-10, Surface::Grass}, Case{10, Surface::Concrete},
                          Case{DECK_X, Surface::Wood}, Case{PLATE_X, Surface::Metal}}) {
        SCOPED_TRACE(c.x);
        FootstepRig rig({c.x, 0, -5});
        rig.AddFootsteps();
        rig.Seconds(0.3f);
        rig.Axis(INC::CHAR_VERTICAL, 1.0f);
        rig.Seconds(2.0f);
        EXPECT_GE(rig.Steps(c.sound), 4u);
        // Equal totals mean that no other surface sounded along the way.
        EXPECT_EQ(rig.Steps(c.sound), rig.AllSteps());
    }
}

TEST(SimpleFootstepSystemTest, AJumpSoundsOnceAndTheLandingOnce) {
    // About 0.36 m from the origin, so the first measurement stays under the interval and adds no
    // step.
    FootstepRig rig({-0.3f, 0, 0.2f});
    rig.AddFootsteps();
    rig.Seconds(0.5f);
    const std::size_t steps = rig.AllSteps();
    rig.Press(INC::JUMP);
    rig.Frames(1);
    rig.Release(INC::JUMP);
    ASSERT_TRUE(rig.controller->IsJumping());
    // Five frames on, the character is still in the air: the jump has sounded, the landing has
    // not.
    rig.Frames(5);
    EXPECT_EQ(rig.Jumps(Surface::Grass), 1u);
    EXPECT_TRUE(rig.footstepSystem->GetJumped());
    EXPECT_EQ(rig.Lands(Surface::Grass), 0u);
    rig.Seconds(1.5f);
    EXPECT_TRUE(rig.controller->IsGrounded());
    EXPECT_EQ(rig.Jumps(Surface::Grass), 1u);
    EXPECT_EQ(rig.Lands(Surface::Grass), 1u);
    EXPECT_FALSE(rig.footstepSystem->GetJumped());
    EXPECT_EQ(rig.AllSteps(), steps);  // a jump on the spot covers no distance
}

// Coming down without a jump (dropped from a height, or off a ledge) sounds one landing too,
// although the controller already stands on the ground when the contact is reported.
TEST(SimpleFootstepSystemTest, APlainFallSoundsOneLanding) {
    for (float height : {0.5f, 1.0f, 2.0f, 4.0f}) {
        SCOPED_TRACE(height);
        FootstepRig rig({-0.3f, 0, 0.2f});
        rig.AddFootsteps();
        rig.Seconds(0.5f);
        // Appearing at ground level must not count as a landing, or the drop below would be the
        // second one.
        ASSERT_EQ(rig.Lands(Surface::Grass), 0u);
        rig.Teleport({-0.3f, height, 0.2f});
        rig.Seconds(2.0f);
        EXPECT_TRUE(rig.controller->IsGrounded());
        EXPECT_EQ(rig.Lands(Surface::Grass), 1u);
        EXPECT_FALSE(rig.footstepSystem->GetJumped());
    }
}

TEST(SimpleFootstepSystemTest, TheJumpAndLandingSoundLikeTheSurface) {
    FootstepRig rig({DECK_X, 0, 0});
    rig.AddFootsteps();
    rig.Seconds(0.5f);
    rig.Tap(INC::JUMP);
    rig.Seconds(1.5f);
    EXPECT_EQ(rig.Jumps(Surface::Wood), 1u);
    EXPECT_EQ(rig.Lands(Surface::Wood), 1u);
    // The deck at x = 30 lies beyond the terrain's edge at x = 20, so grass has no cause to sound
    // here.
    EXPECT_EQ(rig.Jumps(Surface::Grass) + rig.Lands(Surface::Grass), 0u);
}

TEST(SimpleFootstepSystemTest, WithoutSurfacesItIsSilent) {
    FootstepRig rig({-10, 2.0f, 0});
    // Added directly, because AddFootsteps would also set the surfaces. The 2 m drop and the walk
    // give both a landing and steps a reason to sound.
    rig.player->AddComponent<SimpleFootstepSystem>();
    rig.Seconds(1.0f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(1.0f);
    EXPECT_TRUE(rig.Capture().Events().empty());
}

TEST(SimpleFootstepSystemTest, SteadyWalkingAllocatesNothing) {
    FootstepRig rig({-10, 0, -10}, engine::AudioOutput::Silent);
    rig.AddFootsteps();
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    // The run-up keeps the setup and the start of the movement out of the count.
    rig.Seconds(1.0f);
    tarnwick::test::StartCountingAllocations();
    rig.Frames(20);
    // Counting stops before the check, so that allocations of the test macros are not included.
    const std::size_t allocations = tarnwick::test::StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
