/*
 * Drives touches through a scripted source and checks the list that Input shows after each frame.
 * Events are queued with TouchEvent and take effect at the next Frame, which also works out phases
 * and deltas and drops touches that were shown as finished the frame before. The later tests
 * switch on the two simulations, touch as mouse and mouse as touch, and check that real and
 * simulated pointers do not get mixed up.
 */
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

struct TouchTest : ::testing::Test {
    InputSystem system;
    ScriptedInputSource& script = system.AddSource<ScriptedInputSource>();
    void Frame() { system.Update(1.0f / 60.0f); }
};

TEST_F(TouchTest, ADragGoesThroughItsPhases) {
    using P = TouchPhase;
    struct Step {
        bool event;
        P phase;
        Vector2 at;
        // What the frame then shows.
        P shown;
        Vector2 delta;
    };
    // Each row is one frame, and delta is measured from the previous frame's position: (110, 105)
    // to (90, 95) gives (-20, -10). A row with event false sends nothing, so the finger is held
    // still and shows Stationary. The final row shows that a lift can also carry movement: 95 - 90
    // = 5.
    const std::vector<Step> steps = {
        {true, P::Began, {100, 100}, P::Began, {0, 0}},
        {true, P::Moved, {110, 105}, P::Moved, {10, 5}},
        {false, P::Moved, {}, P::Stationary, {0, 0}},
        {true, P::Moved, {110, 105}, P::Stationary, {0, 0}},  // a move that goes nowhere
        {true, P::Moved, {90, 95}, P::Moved, {-20, -10}},
        {true, P::Ended, {95, 95}, P::Ended, {5, 0}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        if (s.event)
            script.TouchEvent(0, s.phase, s.at.x, s.at.y);
        Frame();
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.shown);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // An ended touch is shown for exactly one frame.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, TouchesKeepTheOrderTheyLandedIn) {
    script.TouchEvent(5, TouchPhase::Began, 10, 10);
    Frame();
    script.TouchEvent(2, TouchPhase::Began, 20, 20);
    script.TouchEvent(7, TouchPhase::Began, 30, 30);
    Frame();
    auto ids = [] {
        std::vector<int> out;
        for (const Touch& t : Input::Touches())
            out.push_back(t.fingerId);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{5, 2, 7}));
    // Events arrive in the order 7, 5, 2, but the list must keep landing order. The cancelled
    // finger holds its place for this frame and leaves in the next, which moves 7 up to index 1.
    script.TouchEvent(7, TouchPhase::Moved, 31, 30);
    script.TouchEvent(5, TouchPhase::Moved, 11, 10);
    script.TouchEvent(2, TouchPhase::Cancelled, 20, 20);
    Frame();
    EXPECT_EQ(ids(), (std::vector<int>{5, 2, 7}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
    Frame();
    EXPECT_EQ(ids(), (std::vector<int>{5, 7}));
}

TEST_F(TouchTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    script.TouchEvent(0, TouchPhase::Began, 50, 60);
    // Showing only Ended would hide the landing, so the end waits for the next frame, with its own
    // position of 52.
    script.TouchEvent(0, TouchPhase::Ended, 52, 60);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 60));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, StrayEventsOfUnknownFingersAreIgnored) {
    // Neither finger ever sent Began, so there is no touch to move or end.
    script.TouchEvent(3, TouchPhase::Moved, 1, 1);
    script.TouchEvent(4, TouchPhase::Ended, 1, 1);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, TouchesCanActAsTheMouse) {
    Input::SetSimulateMouseWithTouches(true);
    script.TouchEvent(0, TouchPhase::Began, 40, 50);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(40, 50, 0));
    script.TouchEvent(1, TouchPhase::Began, 400, 300);  // a second finger does not take over
    script.TouchEvent(0, TouchPhase::Moved, 45, 55);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(45, 55, 0));
    script.TouchEvent(0, TouchPhase::Ended, 45, 55);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    // Finger 1 is still down, as the count below shows, but it does not inherit the mouse after
    // finger 0 lifts.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 1);

    Input::SetSimulateMouseWithTouches(false);
    script.TouchEvent(2, TouchPhase::Began, 1, 1);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(TouchTest, TheMouseCanActAsATouch) {
    Input::SetSimulateTouchesWithMouse(true);
    script.SetMousePosition(200, 100);
    script.KeyDown(KeyCode::Mouse0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 100));
    script.SetMousePosition(230, 90);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    // The button is still held but the pointer did not move.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The UI's pointer module sees the same finger, and the mouse not as a pointer of its own.
    auto uiSees = [&] {
        // Copied into a vector so that the frame's events can be compared whole; an extra mouse
        // event would fail the comparison.
        std::vector<InputEvent> seen(system.FrameEvents().begin(), system.FrameEvents().end());
        return seen;
    };
    script.SetMousePosition(240, 90);
    Frame();
    EXPECT_EQ(uiSees(), std::vector<InputEvent>{InputEvent::TouchChange(
                            Input::GetTouch(0).fingerId, TouchPhase::Moved, 240, 90)});
    // A real finger landing with the id the mouse's touch holds gets a free one.
    script.TouchEvent(0, TouchPhase::Began, 10, 10);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The script still says 0, which the mouse's touch also shows, so source ids have to be mapped
    // to shown ids. Here 0 leads to the finger shown as 1, which ends at (20, 10). Move and end
    // share one frame, since this finger's Began was already shown.
    script.TouchEvent(0, TouchPhase::Moved, 20, 10);  // the source's id still reaches its finger
    script.TouchEvent(0, TouchPhase::Ended, 20, 10);
    script.KeyUp(KeyCode::Mouse0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(20, 10));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // A click within one frame is a tap.
    script.KeyDown(KeyCode::Mouse0);
    script.KeyUp(KeyCode::Mouse0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
