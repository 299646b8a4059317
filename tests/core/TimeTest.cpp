/*
 * Checks the clock that a world drives: scaled game time against real time, the physics step
 * interval, the calendar date and the frame count. Time is reached through static calls, so the
 * tests create a World first, then change settings, step it and read the results back.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class StepCounter final : public Component {
public:
    int steps = 0;
    // Holds the delta of the latest physics step only.
    float deltaInStep = 0.0f;
    void OnPhysicsStep() override {
        ++steps;
        deltaInStep = Time::DeltaTime();
    }
};

}  // namespace

TEST(TimeTest, TimeScaleSlowsGameTimeAndPhysicsAndZeroPausesThem) {
    struct Case {
        float scale;
        double gameTimeAfterOneSecond;
        int physicsSteps;
    };
    // One real second at scale 0.5 is 0.5 s of game time, or 25 steps of 0.02 s. A negative scale
    // behaves like zero.
    const Case cases[] = {{1.0f, 1.0, 50}, {0.5f, 0.5, 25}, {0.0f, 0.0, 0}, {-2.0f, 0.0, 0}};
    for (const Case& c : cases) {
        // A new world for each case: the totals checked below must count from zero.
        World world;
        auto& counter = SceneObject::Create("Counter").AddComponent<StepCounter>();
        Time::SetTimeScale(c.scale);
        world.Run(1.0f, 0.02f);
        EXPECT_NEAR(Time::GameTime(), c.gameTimeAfterOneSecond, 1e-4) << "scale " << c.scale;
        EXPECT_NEAR(Time::RealTime(), 1.0, 1e-4);
        EXPECT_EQ(counter.steps, c.physicsSteps) << "scale " << c.scale;
        EXPECT_GE(Time::TimeScale(), 0.0f);
    }
}

TEST(TimeTest, DeltaInsidePhysicsStepIsTheStepInterval) {
    World world;
    auto& counter = SceneObject::Create("Counter").AddComponent<StepCounter>();
    Time::SetFixedDeltaTime(0.01f);
    world.Step(0.05f);
    // A 0.05 s frame holds five steps of 0.01 s.
    EXPECT_EQ(counter.steps, 5);
    EXPECT_FLOAT_EQ(counter.deltaInStep, 0.01f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FALSE(Time::InPhysicsStep());
}

TEST(TimeTest, NonPositiveStepIntervalIsRejectedWithAnError) {
    World world;
    LogCapture log;
    for (float bad : {0.0f, -0.02f}) {
        Time::SetFixedDeltaTime(bad);
        // The refused value leaves the earlier interval in place.
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(TimeTest, CalendarDateCanBeSetAndFrameCountStartsAtOne) {
    World world;
    Time::SetToday(Date{2026, 12, 24});
    EXPECT_EQ(Time::Today(), (Date{2026, 12, 24}));
    world.Step(0.016f);
    EXPECT_EQ(Time::FrameCount(), 1u);
    world.Step(0.016f);
    EXPECT_EQ(Time::FrameCount(), 2u);
}
