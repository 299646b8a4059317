// The Playground played with the on-screen touch layout alone (scenarios/playground-touch.json):
// the floating stick walks, the Sprint button sprints, the Jump button jumps, and a drag on the
// free part of the screen turns the camera.
#include <gtest/gtest.h>

#include "tests/scenes/ScenarioRun.h"

namespace {

using namespace scenario_run;

const std::string POSITION = "Player.position";
const std::string SPEED = "Player:TPController.speed";
const std::string GROUNDED = "Player:TPController.isGrounded";
const std::string CAMERA = "Main Camera.rotation";

TEST(TouchScenarioTest, TheCharacterWalksSprintsJumpsAndTheCameraTurnsFromTouchesAlone) {
    const Outcome run = RunScenario("playground-touch.json");
    ASSERT_RAN(run);
    EXPECT_TRUE(run.At(0.25).Flag("InputMode:TouchModeSwitch.touch"));
    // Stick pushed fully forward: the character runs forward along +z.
    EXPECT_DOUBLE_EQ(run.At(1.25).Number(SPEED), 1.0);
    EXPECT_GT(run.At(1.5).Component(POSITION, 2) - run.At(1.0).Component(POSITION, 2), 1.2);
    EXPECT_NEAR(run.At(1.5).Component(POSITION, 0), 0.0, 0.05);
    // Holding the Sprint button sprints; letting go runs again.
    EXPECT_GT(run.At(2.5).Number(SPEED), 1.8);
    EXPECT_DOUBLE_EQ(run.At(3.0).Number(SPEED), 1.0);
    // The finger lifts at 3 s: the character stops; the Jump tap at 3.5 s leaves the ground.
    EXPECT_DOUBLE_EQ(run.At(3.5).Number(SPEED), 0.0);
    EXPECT_TRUE(run.At(3.5).Flag(GROUNDED));
    bool airborne = false;
    for (const Sample* s : run.Between(3.5, 4.25))
        airborne = airborne || !s->Flag(GROUNDED);
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(run.At(4.5).Flag(GROUNDED));
    // The drag across the upper right turns the camera round to the right, not the stick.
    EXPECT_DOUBLE_EQ(run.At(4.5).Component(CAMERA, 1), 0.0);
    EXPECT_GT(run.At(6.0).Component(CAMERA, 1), 60.0);
}

}  // namespace
