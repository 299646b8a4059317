#include "game/camera/CameraFOVSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;
using namespace Tarnwick::Runtime;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Only the sprint question matters to the field of view; everything else answers at rest.
struct SprintFlag : Component, IController {
    bool sprinting = false;
    float GetDirection() const override { return 0.0f; }
    float GetSpeed() const override { return 0.0f; }
    float GetGroundDistance() const override { return 0.0f; }
    float GetMoveAmount() const override { return 0.0f; }
    int GetRawMoveAmount() const override { return 0; }
    float GetVerticalVelocity() const override { return 0.0f; }
    bool LocomotionTypeIs(LocomotionType) const override { return false; }
    bool IsJumping() const override { return false; }
    bool IsSprinting() const override { return sprinting; }
    bool IsCrouching() const override { return false; }
    bool IsGrounded() const override { return true; }
    bool IsSliding() const override { return false; }
    Vector3 GetVelocity() const override { return {}; }
    void SetColliderHeight(float) override {}
    float GetColliderHeight() const override { return 1.8f; }
    decltype(std::declval<IController>().GetGroundLayer()) GetGroundLayer() const override {
        return {};
    }
    void Enabled(bool) override {}
    bool Enabled() const override { return true; }
};

// Hosts routines the way the third-person camera does, on a component of the camera object.
struct RoutineHost : Component, IRoutineCallbacks {
    RoutineHandle Start(Routine routine) override { return StartRoutine(std::move(routine)); }
    void Stop(RoutineHandle routine) override { StopRoutine(routine); }
    void StopAll() override { StopAllRoutines(); }
};

struct CameraFOVSystemTest : ::testing::Test {
    World world;
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    RoutineHost& host = cameraObject.AddComponent<RoutineHost>();
    SprintFlag& controller = SceneObject::Create("Player").AddComponent<SprintFlag>();
    CameraFOVSystem system;

    CameraFOVSystemTest() {
        system.Initialize(&camera, &controller, &host);
        world.Step(FRAME);
    }

    // One physics step's worth of deciding, then frames until the glide is over.
    int FramesUntilGlideEnds(int limit = 2000) {
        int frames = 0;
        while (system.GetProcessing().Valid() && frames < limit) {
            world.Step(FRAME);
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST_F(CameraFOVSystemTest, FirstUpdateWhileNotSprintingGlidesToTheDefaultAndEndsAtOnce) {
    EXPECT_FALSE(system.GetState());
    system.Update();
    // Already at 60: the glide's first step arrives, so nothing keeps running.
    EXPECT_TRUE(system.GetState());
    EXPECT_FALSE(system.GetProcessing().Valid());
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 60.0f);
}

TEST_F(CameraFOVSystemTest, SprintingWidensUntilWithinToleranceOfTheWideValue) {
    system.Update();  // default state
    controller.sprinting = true;
    system.Update();
    EXPECT_FALSE(system.GetState());
    ASSERT_TRUE(system.GetProcessing().Valid());
    EXPECT_GT(camera.GetFieldOfView(), 60.0f);  // the first step runs at once

    float previous = camera.GetFieldOfView();
    int frames = 0;
    while (system.GetProcessing().Valid() && frames < 2000) {
        world.Step(FRAME);
        ++frames;
        EXPECT_GE(camera.GetFieldOfView(), previous);  // moves one way only
        previous = camera.GetFieldOfView();
    }
    EXPECT_FALSE(system.GetProcessing().Valid());
    EXPECT_LT(std::fabs(camera.GetFieldOfView() - 70.0f), 0.03f);
    EXPECT_EQ(world.Routines().Count(), 0u);
    // About 2 % of the difference per frame at 60 frames/s: several seconds, not instant.
    EXPECT_GT(frames, 100);

    // Sprinting on: no new glide.
    system.Update();
    EXPECT_FALSE(system.GetProcessing().Valid());
}

TEST_F(CameraFOVSystemTest, OneSprintingStepIsReplacedByTheNarrowingGlideOfTheNext) {
    system.Update();
    controller.sprinting = true;
    system.Update();
    const RoutineHandle widening = system.GetProcessing();
    ASSERT_TRUE(widening.Valid());
    world.Step(FRAME);
    const float widened = camera.GetFieldOfView();
    EXPECT_GT(widened, 60.0f);

    controller.sprinting = false;
    system.Update();
    EXPECT_TRUE(system.GetState());
    const RoutineHandle narrowing = system.GetProcessing();
    ASSERT_TRUE(narrowing.Valid());
    EXPECT_NE(narrowing, widening);
    EXPECT_FALSE(world.Routines().IsRunning(widening));
    EXPECT_EQ(world.Routines().Count(), 1u);  // replaced, not queued

    FramesUntilGlideEnds();
    EXPECT_LT(std::fabs(camera.GetFieldOfView() - 60.0f), 0.03f);
    EXPECT_LT(camera.GetFieldOfView(), widened);
}

TEST_F(CameraFOVSystemTest, GlideRatesAndTargetsAreTheSettings) {
    system.SetIncreaseValue(90.0f);
    system.SetIncreaseSpeed(30.0f);  // t = 0.5 at 60 frames/s, smooth-stepped to 0.5: half the gap
    system.Update();
    controller.sprinting = true;
    system.Update();
    const float first = camera.GetFieldOfView();
    // The first step runs at once, with the delta of the last frame.
    EXPECT_NEAR(first, 60.0f + 30.0f * 0.5f, 1e-3f);
    FramesUntilGlideEnds();
    EXPECT_LT(std::fabs(camera.GetFieldOfView() - 90.0f), 0.03f);
}

TEST_F(CameraFOVSystemTest, WithoutAControllerOrHostNothingHappens) {
    CameraFOVSystem bare;
    bare.Update();  // never initialised: no controller to ask
    EXPECT_FALSE(bare.GetState());

    CameraFOVSystem noHost;
    noHost.Initialize(&camera, &controller, nullptr);
    noHost.Update();
    EXPECT_TRUE(noHost.GetState());
    EXPECT_FALSE(noHost.GetProcessing().Valid());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(CameraFOVSystemTest, DestroyingTheCameraStopsTheGlide) {
    system.Update();
    controller.sprinting = true;
    system.Update();
    ASSERT_TRUE(system.GetProcessing().Valid());
    Destroy(&cameraObject);
    world.Step(FRAME);
    EXPECT_EQ(world.Routines().Count(), 0u);
    world.Step(FRAME);  // nothing left to touch the gone camera
}
