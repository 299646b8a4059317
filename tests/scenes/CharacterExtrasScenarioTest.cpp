// Event triggers and moving platforms in scenes/extras-test.json, driven headless by the scenario
// files scenarios/trigger-*.json and scenarios/platform-*.json through the runner `tarnwick
// scenario` uses. Kinematic "walkers" on the Player layer are moved in and out of the volumes by
// `set` events; the player humanoid rides a lift on the real physics engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/scenes/ScenarioRun.h"

namespace {

using namespace scenario_run;

TEST(EventTriggerScenarioTest, OnlyAMaskOfExactlyTheCollidersLayerFires) {
    const Outcome run = RunScenario("trigger-layers.json");
    ASSERT_RAN(run);
    const std::string twoLayers = "Flags/TwoLayers:Light.enabled";
    const std::string playerOnly = "Flags/PlayerOnly:Light.enabled";
    const std::string stored = "PlayerTrigger:EventTrigger.storedTime";
    // In the two-layer trigger from 0.5 s to 1.5 s: nothing fires, no time is stored.
    for (const Sample* s : run.Between(0.0, 3.5)) {
        EXPECT_FALSE(s->Flag(twoLayers)) << s->t;
        EXPECT_EQ(s->Number("TwoLayerTrigger:EventTrigger.storedTime"), 0.0) << s->t;
    }
    // In the Player-only trigger from 1.5 s to 2.5 s: entry stores the time, exit sets -1.
    EXPECT_FALSE(run.At(1.5).Flag(playerOnly));
    EXPECT_TRUE(run.At(1.6).Flag(playerOnly));
    EXPECT_NEAR(run.At(2.0).Number(stored), 1.52, 0.03);
    EXPECT_FALSE(run.At(2.6).Flag(playerOnly));
    EXPECT_EQ(run.At(2.6).Number(stored), -1.0);
    // SetStayTime(-3) at 0.1 s stored 0.
    EXPECT_EQ(run.At(0.2).Number("PlayerTrigger:EventTrigger.stayTime"), 0.0);
}

TEST(EventTriggerScenarioTest, AfterStaySpecificTimeCountsFromTheLastEntry) {
    const Outcome run = RunScenario("trigger-stay.json");
    ASSERT_RAN(run);
    const std::string active = "StayTrigger.active";
    const std::string stored = "StayTrigger:EventTrigger.storedTime";
    // Entered at 1.0 s, left at 2.9 s (1.9 s in): still there.
    EXPECT_NEAR(run.At(1.5).Number(stored), 1.02, 0.03);
    EXPECT_EQ(run.At(3.2).Number(stored), -1.0);
    for (const Sample* s : run.Between(0.0, 5.4))
        EXPECT_FALSE(s->IsNull(active)) << s->t;
    // Re-entered at 3.5 s: gone at the first stay 2 s after that.
    EXPECT_NEAR(run.At(4.0).Number(stored), 3.52, 0.03);
    for (const Sample* s : run.Between(5.6, 7.0))
        EXPECT_TRUE(s->IsNull(active)) << s->t;
    // The stay callbacks ran before the removal.
    EXPECT_TRUE(run.At(6.0).Flag("Flags/Stay:Light.enabled"));
}

TEST(EventTriggerScenarioTest, TheFirstOfTwoCollidersLeavingStopsTheTimedRemoval) {
    const Outcome run = RunScenario("trigger-two-colliders.json");
    ASSERT_RAN(run);
    const std::string stored = "PairTrigger:EventTrigger.storedTime";
    EXPECT_NEAR(run.At(1.2).Number(stored), 1.02, 0.03);
    EXPECT_NEAR(run.At(1.8).Number(stored), 1.52, 0.03);  // the second entry restarts it
    EXPECT_EQ(run.At(2.2).Number(stored), -1.0);
    // B stays inside to the end, well past 1 s after its entry: the trigger stays.
    for (const Sample* s : run.Between(0.0, 5.0))
        EXPECT_TRUE(s->Flag("PairTrigger.active")) << s->t;
}

// On the Playground's 0.2 m wooden step (its edge at x = 2.3) the player stands with the left
// foot on the step and the right on the ground; the shortened collider lets the body down until
// both soles stand (the foot bones are the IK goals, footOffset above the sole).
TEST(CharacterIKScenarioTest, OnThePlaygroundsStepBothFeetStand) {
    const Outcome run = RunScenario("playground-ik-step.json");
    ASSERT_RAN(run);
    const std::string left = "Player/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot.position";
    const std::string right = "Player/Hips/RightUpperLeg/RightLowerLeg/RightFoot.position";
    for (const Sample* s : run.Between(1.5, 3.0)) {
        SCOPED_TRACE(s->t);
        const double offset = s->Number("Player:CharacterIKSystem.footOffset");
        ASSERT_LT(s->Component(left, 0), 2.3);
        ASSERT_GT(s->Component(right, 0), 2.3);
        EXPECT_NEAR(s->Component(left, 1) - offset, 0.2, 0.02);
        EXPECT_NEAR(s->Component(right, 1) - offset, 0.0, 0.02);
        EXPECT_NEAR(s->Number("Player:TPController.colliderHeight"), 1.8 - 0.35, 0.01);
    }
}

TEST(PlatformScenarioTest, ThePlayerRidesTheLiftTenMetresUpInTwoSeconds) {
    const Outcome run = RunScenario("platform-ride.json");
    ASSERT_RAN(run);
    const std::string lift = "RideLift.position";
    const std::string player = "Player.position";
    const std::string velocity = "Player:RigidBody.velocity";
    // 10 m at 5 m/s: at the top 2 s after the player stood on it (the first step).
    EXPECT_LT(run.At(1.9).Component(lift, 1), 9.8);
    EXPECT_NEAR(run.At(2.1).Component(lift, 1), 10.0, 1e-4);
    // Every frame, going up and after the stop: the feet (the capsule's bottom) on the deck,
    // neither in it nor above it, not sliding off, and no upward speed once the lift stands.
    for (const Sample* s : run.Between(0.0, 4.0)) {
        SCOPED_TRACE(s->t);
        const double gap = s->Component(player, 1) - s->Component(lift, 1);
        EXPECT_NEAR(gap, 0.0, 0.01);
        EXPECT_NEAR(s->Component(player, 0), 0.0, 0.01);
        EXPECT_NEAR(s->Component(player, 2), 20.0, 0.01);
        EXPECT_TRUE(s->Flag("Player:TPController.isGrounded"));
        if (s->t > 0.1 && s->t < 1.95) {
            EXPECT_NEAR(s->Component(velocity, 1), 5.0, 0.05);
        }
        if (s->t > 2.1) {
            EXPECT_LT(s->Component(velocity, 1), 0.01);
        }
    }
    EXPECT_NEAR(run.At(3.9).Component(player, 1), 10.0, 0.01);
}

TEST(PlatformScenarioTest, TheLiftGoesBackWhenLeftAndTurnsRoundAtOnce) {
    const Outcome run = RunScenario("platform-turn.json");
    ASSERT_RAN(run);
    const std::string lift = "TurnLift.position";
    auto y = [&](double t) { return run.At(t).Component(lift, 1); };
    EXPECT_EQ(y(0.5), 0.0);
    // Up at 5 m/s from the walker's entry, down when it steps off halfway ...
    EXPECT_GT(y(1.5), 4.5);
    EXPECT_LT(y(1.9), y(1.6));
    // ... and up again in the very step the walker is back on.
    const double turn = y(2.0);
    EXPECT_GT(turn, 2.0);
    EXPECT_GT(y(2.1), turn);
    for (const Sample* s : run.Between(1.5, 4.0))
        EXPECT_GT(s->Component(lift, 1), 2.0) << s->t;
    EXPECT_NEAR(y(3.9), 10.0, 1e-4);
}

}  // namespace
