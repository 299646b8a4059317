// The Showcase scene (scenes/showcase.json) run headless by scenarios/showcase.json: each scene
// utility is seen working in the scene as shipped.
#include <gtest/gtest.h>

#include "tests/scenes/ScenarioRun.h"

namespace {

using namespace scenario_run;

TEST(ShowcaseScenarioTest, EachUtilityWorksInTheScene) {
    const Outcome run = RunScenario("showcase.json");
    ASSERT_RAN(run);
    // The intro fade holds black for its in-delay, then clears.
    EXPECT_DOUBLE_EQ(run.At(0.5).Number("Environment:ScreenFader1.alpha"), 1.0);
    EXPECT_NEAR(run.At(1.0).Number("Environment:ScreenFader1.alpha"), 0.5, 0.05);
    EXPECT_NEAR(run.At(2.0).Number("Environment:ScreenFader1.alpha"), 0.0, 1e-6);
    // The first-person walker stands on the ground, then walks forward with the on-screen
    // joystick at its speed of 3 m/s and stops when the finger lifts.
    EXPECT_TRUE(run.At(0.5).Flag("Walker:CharacterController.isGrounded"));
    const double z1 = run.At(1.5).Component("Walker.position", 2);
    const double z2 = run.At(2.5).Component("Walker.position", 2);
    EXPECT_NEAR(z2 - z1, 2.9, 0.2);
    EXPECT_NEAR(run.At(3.5).Component("Walker.position", 2),
                run.At(4.5).Component("Walker.position", 2), 1e-4);
    EXPECT_NEAR(run.At(2.5).Component("Walker.position", 1), 0.0, 0.05);
    // The windmill's rotor turns 0.05 degrees a frame.
    EXPECT_NEAR(run.At(0.5).Component("Windmill/Rotor.rotation", 0) -
                    run.At(1.5).Component("Windmill/Rotor.rotation", 0),
                3.0, 0.01);
    // A pinch apart narrows the main camera's view; the day/night button dims the sun and
    // changes the sky.
    EXPECT_DOUBLE_EQ(run.At(3.0).Number("CameraRig/Main Camera:Camera.fieldOfView"), 60.0);
    EXPECT_DOUBLE_EQ(run.At(4.0).Number("CameraRig/Main Camera:Camera.fieldOfView"), 40.0);
    EXPECT_DOUBLE_EQ(run.At(3.5).Number("sun:Light.intensity"), 1.0);
    EXPECT_NEAR(run.At(4.5).Number("sun:Light.intensity"), 0.1, 1e-6);
    EXPECT_EQ(run.At(4.5).values.at("Environment:Sky.mode"), "Gradient");
}

}  // namespace
