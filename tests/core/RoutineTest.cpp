/*
 * Checks where in a frame a coroutine started on a component resumes, and what ends it. The
 * fixture's world is stepped by hand at 0.02 s a frame; the host's hooks record the current phase,
 * and its coroutines log it or bump counters. Starting a routine runs its body at once up to the
 * first wait, so the expected counts include that pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Notes where in the frame each resumption happens, using a frame-loop probe component.
struct Host : Component {
    std::vector<std::string> log;
    // Keeps the last hook that ran and is not reset between frames, so code running between two
    // steps reads "gui" from the frame before.
    std::string phase = "outside";
    void OnPhysicsStep() override { phase = "physics"; }
    void OnFrame() override { phase = "frame"; }
    void OnLateFrame() override { phase = "late"; }
    void OnGUI() override { phase = "gui"; }

    Routine Waits() {
        log.push_back("started@" + phase);
        co_await WaitForNextFrame{};
        log.push_back("next-frame@" + phase + "#" + std::to_string(Time::FrameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("end-of-frame@" + phase + "#" + std::to_string(Time::FrameCount()));
        co_await WaitForPhysicsStep{};
        log.push_back("physics-step@" + phase + "#" + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds(0.1f);
        log.push_back("seconds#" + std::to_string(Time::FrameCount()));
    }
    // The coroutine holds a reference, so the caller's counter must outlive every resumption. The
    // loop has no exit: only a stop ends it.
    Routine Forever(int& ticks) {
        for (;;) {
            ++ticks;
            co_await WaitForNextFrame{};
        }
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    Host& host = SceneObject::Create("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    world.Step(0.02f);  // frame 1: the host starts
    host.StartRoutine(host.Waits());
    for (int i = 0; i < 10; ++i)
        world.Step(0.02f);
    const std::vector<std::string> expected = {
        "started@gui",         // runs at once up to its first wait
        "next-frame@frame#2",  // after the OnFrame hooks of the next frame
        "end-of-frame@gui#2",  // after the GUI pass of that same frame
        "physics-step@physics#3",
        "seconds#8",  // 0.1 s later at 0.02 s per frame
    };
    EXPECT_EQ(host.log, expected);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
    world.Step(0.02f);
    int ticks = 0;
    // A coroutine lambda reaches its captures through the closure object, so the closure is a
    // named local that outlives the waits; a temporary would leave them dangling.
    auto wait = [&]() -> Routine {
        co_await WaitForSeconds(0.2f);
        ticks = 1;
    };
    host.StartRoutine(wait());
    Time::SetTimeScale(0.5f);
    world.Run(0.3f, 0.02f);
    EXPECT_EQ(ticks, 0);  // only 0.15 s of game time
    // Brings the total to 0.5 s of real time, so 0.25 s of game time, past the 0.2 s wait.
    world.Run(0.2f, 0.02f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, StopOneStopAllAndStopFromAnotherRoutine) {
    int a = 0, b = 0;
    RoutineHandle first = host.StartRoutine(host.Forever(a));
    host.StartRoutine(host.Forever(b));
    auto stopper = [&]() -> Routine {
        co_await WaitForNextFrame{};
        host.StopRoutine(first);
    };
    host.StartRoutine(stopper());
    world.Step(0.02f);
    world.Step(0.02f);
    world.Step(0.02f);
    // One tick at the start and at most one more, whichever of the two routines resumes first in
    // that frame.
    EXPECT_LE(a, 2);
    EXPECT_FALSE(world.Routines().IsRunning(first));
    // One tick at the start plus one for each of the three frames.
    EXPECT_EQ(b, 4);
    host.StopAllRoutines();
    world.Step(0.02f);
    EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    RoutineHandle self;
    int after = 0;
    auto routine = [&]() -> Routine {
        // This wait lets StartRoutine return and fill self before the body reads it.
        co_await WaitForNextFrame{};
        host.StopRoutine(self);
        co_await WaitForNextFrame{};
        ++after;
    };
    self = host.StartRoutine(routine());
    world.Run(0.1f, 0.02f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirHost) {
    int ticks = 0;
    host.StartRoutine(host.Forever(ticks));
    world.Step(0.02f);
    host.GetSceneObject().SetActive(false);
    world.Step(0.02f);
    const int frozen = ticks;
    host.GetSceneObject().SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(ticks, frozen);  // deactivation ends routines; they do not come back

    host.StartRoutine(host.Forever(ticks));
    Destroy(&host.GetSceneObject());
    world.Step(0.02f);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, CallLaterRunsOnceAfterItsDelay) {
    int calls = 0;
    world.Step(0.02f);
    host.CallLater(0.1f, [&] { ++calls; });
    // Four frames reach 0.08 s, short of the delay; five more reach 0.18 s.
    world.Run(0.08f, 0.02f);
    EXPECT_EQ(calls, 0);
    world.Run(0.1f, 0.02f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
