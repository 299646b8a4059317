/*
 * Checks how a controller is put together from names and how mistakes in it are reported. The
 * first test covers the Add calls, which resolve names to indices at once and refuse bad ones with
 * a log line. The second writes broken data straight into the states and transitions, past those
 * checks, so that Validate has to find it.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include "engine/core/DebugLog.h"
#include "tests/animation/TestRig.h"

using namespace engine;

TEST(AnimatorControllerTest, AuthoringResolvesNamesAndReportsUnknownOnes) {
    AnimatorController c("Hero");
    c.AddFloat("Speed", 0.5f);
    auto& base = c.AddLayer("Base");
    base.AddState("Idle", rig::HeadClip("Idle", 0));
    base.AddState("Run", rig::HeadClip("Run", 0));
    // A state answers to its own name and to the name with its layer in front; both give index 1,
    // as Run was added second.
    EXPECT_EQ(base.FindState(Animator::StringToHash("Run")), 1);
    EXPECT_EQ(base.FindState(Animator::StringToHash("Base.Run")), 1);
    EXPECT_EQ(base.FindStateByName("Walk"), -1);
    ASSERT_NE(c.AddTransition(0, "Idle", "Run", 0.1f), nullptr);
    EXPECT_EQ(base.states[0].transitions[0].destinationState, 1);
    EXPECT_TRUE(c.Validate());

    LogCapture log;
    EXPECT_EQ(c.AddTransition(0, "Idle", "Walk", 0.1f), nullptr);
    // The controller has one layer, so 3 is out of range.
    EXPECT_EQ(c.AddAnyStateTransition(3, "Run", 0.1f), nullptr);
    c.AddFloat("Speed");  // a second parameter of the same name is refused
    EXPECT_EQ(c.Parameters().size(), 1u);
    EXPECT_TRUE(log.Contains("'Walk'"));
    EXPECT_TRUE(log.Contains("no layer 3"));
    EXPECT_TRUE(log.Contains("added twice"));
}

TEST(AnimatorControllerTest, ValidateNamesEveryBrokenReference) {
    AnimatorController c("Broken");
    c.AddFloat("Speed");
    auto& base = c.AddLayer("Base");
    auto& move = base.AddState("Move");
    move.tree.SetParameters("Velocity");
    move.tree.AddChild(rig::HeadClip("Idle", 0), 0.0f);
    move.transitions.push_back({});  // destination -1
    base.anyStateTransitions.push_back({});
    // State 0 exists, so the unknown parameter is this transition's sole fault.
    base.anyStateTransitions.back().destinationState = 0;
    base.anyStateTransitions.back().conditions.push_back(
        AnimatorController::Condition(AnimatorConditionMode::If, "Jumped"));
    c.AddLayer("Empty");
    LogCapture log;
    // One call has to log all four problems, so Validate must carry on after the first it finds.
    EXPECT_FALSE(c.Validate());
    EXPECT_TRUE(log.Contains("'Broken', layer 'Base', state 'Move': blend parameter 'Velocity'"));
    EXPECT_TRUE(log.Contains("state 'Move': transition to state index -1"));
    EXPECT_TRUE(log.Contains("any state: condition on unknown parameter"));
    EXPECT_TRUE(log.Contains("layer 'Empty': has no states"));
}
