// The player humanoid on the test course (scenes/course.json), driven headless by the scenario
// files scenarios/character-*.json through the runner `tarnwick scenario` uses (the game's own
// registration and headless world): keys, axes and buttons go through the input configuration,
// probes read the registered fields. Each test reads the printed probe lines and checks what the
// character did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/app/ScenarioRunner.h"
#include "tests/scenes/ScenarioRun.h"

namespace {

using namespace scenario_run;

const std::string POSITION = "Player.position";
const std::string VELOCITY = "Player:RigidBody.velocity";
const std::string SPEED = "Player:TPController.speed";
const std::string DIRECTION = "Player:TPController.direction";
const std::string GROUNDED = "Player:TPController.isGrounded";
const std::string SPRINTING = "Player:TPController.isSprinting";
const std::string SLIDING = "Player:TPController.isSliding";
const std::string JUMPING = "Player:TPController.isJumping";
const std::string CROUCHING = "Player:TPController.isCrouching";
const std::string GROUND_DISTANCE = "Player:TPController.groundDistance";
const std::string VERTICAL_VELOCITY = "Player:TPController.verticalVelocity";
const std::string HEIGHT = "Player:CapsuleCollider.height";

TEST(CharacterScenarioTest, FreeStyleWalksRunsAndSprints) {
    const Outcome run = RunScenario("character-free.json");
    ASSERT_RAN(run);
    EXPECT_TRUE(run.At(0.4).Flag(GROUNDED));
    struct Case {
        double t;
        double velocity;  // m/s on the ground
        bool sprinting;
    };
    // Walk at half stick, run, sprint (the Speed.Stay defaults), then standing still.
    for (const Case& c : {Case{1.4, 2.5, false}, Case{2.4, 3.0, false}, Case{3.4, 4.0, true},
                          Case{4.4, 0.0, false}}) {
        SCOPED_TRACE(c.t);
        const Sample& s = run.At(c.t);
        EXPECT_NEAR(s.Flat(VELOCITY), c.velocity, 0.05);
        EXPECT_EQ(s.Flag(SPRINTING), c.sprinting);
        EXPECT_TRUE(s.Flag(GROUNDED));
    }
    // Straight ahead, about 2.5 + 3 + 4 m.
    const Sample& end = run.At(4.4);
    EXPECT_GT(end.Component(POSITION, 2), -30.0 + 9.0);
    EXPECT_NEAR(end.Component(POSITION, 0), 0.0, 0.05);
}

TEST(CharacterScenarioTest, StrafeStyleWalksRunsSprintsDiagonallyAndStopsAtOnce) {
    const Outcome run = RunScenario("character-strafe.json");
    ASSERT_RAN(run);
    // The strafe drive closes a third of the gap to its target each frame (rate 20/s) while
    // ground friction takes a little off in every physics step: it settles a few hundredths
    // below the target.
    constexpr double SETTLED = 0.08;
    // Half stick in strafe: the local direction (0, 0, 0.5) times the walk velocity.
    EXPECT_NEAR(run.At(1.4).Flat(VELOCITY), 1.25, SETTLED);
    EXPECT_NEAR(run.At(2.4).Flat(VELOCITY), 3.0, SETTLED);
    EXPECT_FALSE(run.At(2.4).Flag(SPRINTING));
    const Sample& sprint = run.At(3.4);
    EXPECT_TRUE(sprint.Flag(SPRINTING));
    EXPECT_NEAR(sprint.Number(SPEED), 2.0, 0.05);
    EXPECT_NEAR(sprint.Flat(VELOCITY), 4.0, SETTLED);
    // Forward and right with Sprint held: both values head to 2; still 4 m/s, now diagonal.
    const Sample& diagonal = run.At(4.4);
    EXPECT_TRUE(diagonal.Flag(SPRINTING));
    EXPECT_GT(diagonal.Number(DIRECTION), 1.8);
    EXPECT_NEAR(diagonal.Flat(VELOCITY), 4.0, SETTLED);
    EXPECT_GT(diagonal.Component(VELOCITY, 0), 2.5);
    EXPECT_GT(diagonal.Component(VELOCITY, 2), 2.5);
    EXPECT_GT(diagonal.Component(POSITION, 0), 1.5);
    // Once the keys have fallen back to 0, speed and direction are 0 at once and the body stops.
    const Sample& still = run.At(5.4);
    EXPECT_EQ(still.Number(SPEED), 0.0);
    EXPECT_EQ(still.Number(DIRECTION), 0.0);
    EXPECT_FALSE(still.Flag(SPRINTING));
    EXPECT_LT(still.Flat(VELOCITY), 0.05);
}

TEST(CharacterScenarioTest, AHeadOnWallStopsButOneMetAt50DegreesDoesNot) {
    const Outcome run = RunScenario("character-walls.json");
    ASSERT_RAN(run);
    // Head-on: stopped by the probe (0.5 m) before the capsule (radius 0.3) touches the face at 0.
    const Sample& stopped = run.At(1.9);
    EXPECT_EQ(stopped.Number(SPEED), 0.0);
    EXPECT_LT(stopped.Flat(VELOCITY), 0.05);
    EXPECT_GT(stopped.Component(POSITION, 2), -0.8);
    EXPECT_LT(stopped.Component(POSITION, 2), -0.3);
    // Sideways input still moves along the wall; speed stays 0.
    const Sample& along = run.At(2.3);
    EXPECT_EQ(along.Number(SPEED), 0.0);
    EXPECT_EQ(along.Number(DIRECTION), 1.0);
    EXPECT_GT(along.Component(POSITION, 0), -26.0 + 0.3);
    // At 50 degrees the probe does not stop it: it keeps pushing and slides along the face,
    // past where the head-on wall held it.
    for (const Sample* s : run.Between(2.8, 5.0))
        ASSERT_EQ(s->Number(SPEED), 1.0) << "t " << s->t;
    const Sample& end = run.At(4.9);
    EXPECT_GT(end.Component(POSITION, 2), 0.0);
    EXPECT_LT(end.Component(POSITION, 0), -36.0);
}

TEST(CharacterScenarioTest, SlidesAt47And60DegreesButNotAt46OrOnAn86DegreeFace) {
    const Outcome run = RunScenario("character-slopes.json");
    ASSERT_RAN(run);
    // 46 degrees is not above the limit + 1.
    for (const Sample* s : run.Between(0.0, 1.5))
        ASSERT_FALSE(s->Flag(SLIDING)) << "46 degrees, t " << s->t;
    EXPECT_TRUE(run.At(1.4).Flag(GROUNDED));
    struct Case {
        double from, to;
        double slideVelocity;  // m/s: (angle - 45) x slidingSpeed 1, at most 10
    };
    for (const Case& c : {Case{1.5, 2.5, -2.0}, Case{2.5, 3.5, -10.0}}) {
        SCOPED_TRACE(c.slideVelocity);
        int sliding = 0;
        for (const Sample* s : run.Between(c.from, c.to)) {
            if (!s->Flag(SLIDING))
                continue;
            ++sliding;
            EXPECT_FALSE(s->Flag(GROUNDED));
            EXPECT_NEAR(s->Component(VELOCITY, 1), c.slideVelocity, 1e-3) << "t " << s->t;
        }
        EXPECT_GT(sliding, 10);
    }
    for (const Sample* s : run.Between(3.5, 5.0)) {
        ASSERT_FALSE(s->Flag(SLIDING)) << "86 degrees, t " << s->t;
        ASSERT_LT(s->Component(POSITION, 1), 0.2) << "t " << s->t;
    }
}

TEST(CharacterScenarioTest, ClimbsThe30CmStepButNotThe50CmOne) {
    const Outcome run = RunScenario("character-steps.json");
    ASSERT_RAN(run);
    const Sample& onTop = run.At(4.5);
    EXPECT_NEAR(onTop.Component(POSITION, 1), 0.3, 0.02);
    EXPECT_GT(onTop.Component(POSITION, 2), 0.5);
    EXPECT_TRUE(onTop.Flag(GROUNDED));
    const Sample& below = run.At(7.9);
    EXPECT_NEAR(below.Component(POSITION, 1), 0.0, 0.05);
    EXPECT_LT(below.Component(POSITION, 2), 0.0);
}

TEST(CharacterScenarioTest, JumpsStandingAndRunningButNotInTheAir) {
    const Outcome run = RunScenario("character-jump.json");
    ASSERT_RAN(run);
    struct Case {
        double from, to;
        bool moving;
    };
    for (const Case& c : {Case{1.0, 2.5, false}, Case{4.0, 5.5, true}}) {
        SCOPED_TRACE(c.from);
        double highest = 0.0;
        bool jumped = false;
        for (const Sample* s : run.Between(c.from, c.to)) {
            highest = std::max(highest, s->Component(POSITION, 1));
            jumped = jumped || s->Flag(JUMPING);
        }
        EXPECT_TRUE(jumped);
        // 4 m/s held for 0.3 s, then gravity and the extra pull: about 1.6 m.
        EXPECT_GT(highest, 1.2);
        EXPECT_LT(highest, 2.0);
        const Sample& landed = run.At(c.to - 0.1);
        EXPECT_TRUE(landed.Flag(GROUNDED));
        EXPECT_NEAR(landed.Component(POSITION, 1), 0.0, 0.05);
        const double travelled =
            landed.Component(POSITION, 2) - run.At(c.from).Component(POSITION, 2);
        if (c.moving)
            EXPECT_GT(travelled, 2.5);
        else
            EXPECT_NEAR(travelled, 0.0, 0.05);
    }
    // The second press came while airborne: no new jump.
    const Sample& press = run.At(4.5);
    EXPECT_FALSE(press.Flag(GROUNDED));
    for (const Sample* s : run.Between(4.5, 5.0))
        ASSERT_FALSE(s->Flag(JUMPING)) << "t " << s->t;
}

TEST(CharacterScenarioTest, CrouchesUnderTheLowCeilingAndStandsUpOnlyInTheOpen) {
    const Outcome run = RunScenario("character-crouch.json");
    ASSERT_RAN(run);
    const double standing = content::HumanoidTemplate::CAPSULE_HEIGHT;
    const Sample& crouched = run.At(1.1);
    EXPECT_TRUE(crouched.Flag(CROUCHING));
    EXPECT_NEAR(crouched.Number(HEIGHT), standing * 0.67, 0.02);
    // Under the ceiling (its underside 1.5 m up, from z 0 to 6), a second Crouch is refused.
    const Sample& under = run.At(4.9);
    EXPECT_GT(under.Component(POSITION, 2), 0.5);
    EXPECT_LT(under.Component(POSITION, 2), 5.5);
    EXPECT_TRUE(under.Flag(CROUCHING));
    EXPECT_NEAR(under.Number(HEIGHT), standing * 0.67, 0.02);
    // Out in the open it stands up again.
    EXPECT_GT(run.At(7.4).Component(POSITION, 2), 6.3);
    const Sample& stood = run.At(8.9);
    EXPECT_FALSE(stood.Flag(CROUCHING));
    EXPECT_NEAR(stood.Number(HEIGHT), standing, 0.02);
}

TEST(CharacterScenarioTest, RunsOffTheLedgeFallsWithExtraGravityAndLands) {
    const Outcome run = RunScenario("character-ledge.json");
    ASSERT_RAN(run);
    EXPECT_TRUE(run.At(0.4).Flag(GROUNDED));
    EXPECT_NEAR(run.At(0.4).Component(POSITION, 1), 12.0, 0.05);
    // The first airborne frame.
    const std::vector<const Sample*> fall = run.Between(0.5, 4.0);
    std::size_t off = 0;
    while (off < fall.size() && fall[off]->Flag(GROUNDED))
        ++off;
    ASSERT_LT(off, fall.size());
    // High above the ground nothing is in reach of the probes; the fall is faster than gravity
    // alone (9.81 m/s^2) because of the extra pull.
    const Sample& high = run.At(1.9);
    EXPECT_FALSE(high.Flag(GROUNDED));
    EXPECT_EQ(high.Number(GROUND_DISTANCE), 10.0);
    const double fallen = high.t - fall[off]->t;
    EXPECT_LT(high.Component(VELOCITY, 1), -9.81 * fallen * 1.5);
    // Sampled in the frame's ground check, before that frame's extra pull.
    EXPECT_NEAR(high.Number(VERTICAL_VELOCITY), high.Component(VELOCITY, 1), 0.2);
    // Jump pressed in the air is ignored.
    for (const Sample* s : run.Between(1.9, 4.0))
        ASSERT_FALSE(s->Flag(JUMPING)) << "t " << s->t;
    const Sample& landed = run.At(3.9);
    EXPECT_TRUE(landed.Flag(GROUNDED));
    EXPECT_NEAR(landed.Component(POSITION, 1), 0.0, 0.05);
    EXPECT_GT(landed.Component(POSITION, 2), 0.0);
}

}  // namespace
