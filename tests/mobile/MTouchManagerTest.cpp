/*
 * Tests the manager that turns finger movement into camera axes and swipes, mostly through its
 * static facade. Scripted touches go into the input system, a world step lets the manager process
 * them, and the facade then returns the values for that frame. Movement is counted per frame, so
 * the tests run a frame between touch phases. Further tests cover the manager's lifetime across
 * destruction and new worlds, and the setting that leaves out touches which began on a UI control.
 */
#include "game/mobile/MTouchManager.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/mobile/MTouch.h"
#include "tests/ui/UiTestScene.h"

namespace {

using namespace engine;
using Tarnwick::Mobile::MTouch;
using Tarnwick::Mobile::MTouchManager;
using Tarnwick::Mobile::SwipeDirection;

class MTouchManagerTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in declaration order, so the world has to come first: the input
    // system lives in it, and the script is a source of that system.
    InputSystem& input = world.AddSystem<InputSystem>();
    ScriptedInputSource& script = input.AddSource<ScriptedInputSource>();
    MTouchManager* manager = nullptr;

    // Creating the manager before any touch is sent means it is present from the first frame of
    // each test.
    void SetUp() override { manager = MTouch::TouchManagerInstance(); }
    void Frame() { world.Step(1.0f / 60.0f); }
    void Touch(int id, TouchPhase phase, float x, float y) { script.TouchEvent(id, phase, x, y); }
};

TEST_F(MTouchManagerTest, TheFirstUseCreatesTheNamedInstanceKeptAcrossLoads) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSceneObject().Name(), "Instance Tarnwick.Mobile.MTouchManager");
    // Living in the persistent scene is what keeps the manager when another scene is loaded.
    EXPECT_EQ(manager->GetSceneObject().GetScene(), &world.Scenes().PersistentScene());
    EXPECT_EQ(MTouchManager::Instance(), manager);
}

TEST_F(MTouchManagerTest, DragsReadAsClampedAxesAndCeilingRawValues) {
    struct Case {
        float dx;
        float horizontal;
        float raw;
    };
    // The axis is the frame's movement in pixels clamped to -1..1, so 7 reads as 1. The raw value
    // is the ceiling of that, which is lopsided for slow drags: 0.5 becomes 1 but -0.5 becomes 0.
    const Case cases[] = {{1, 1, 1}, {7, 1, 1}, {-1, -1, -1}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}};
    float x = 100;
    Touch(0, TouchPhase::Began, x, 100);
    Frame();
    for (const Case& c : cases) {
        // The position accumulates over the cases while the finger stays down, so each dx is the
        // movement of exactly one frame.
        x += c.dx;
        Touch(0, TouchPhase::Moved, x, 100);
        Frame();
        EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), c.horizontal) << c.dx;
        EXPECT_FLOAT_EQ(MTouch::GetHorizontalRaw(), c.raw) << c.dx;
        EXPECT_FLOAT_EQ(MTouch::GetVertical(), 0.0f);
    }
    Touch(0, TouchPhase::Ended, x, 100);
    Frame();
    // The first frame still handles the Ended touch; the second has no finger, which brings the
    // direction back to zero.
    Frame();
    EXPECT_EQ(MTouch::GetDirection(), Vector2());
}

TEST_F(MTouchManagerTest, SwipesNeedMoreThanTheMinimumDistance) {
    struct Case {
        Vector2 move;
        SwipeDirection expected;
    };
    // The limit is strict: 20 px is no swipe, 20.5 px is one. The longer axis picks the direction,
    // so (-25, 5) is Left.
    const Case cases[] = {
        {{0, 20}, SwipeDirection::None},   {{0, 20.5f}, SwipeDirection::Up},
        {{0, -30}, SwipeDirection::Down},  {{-25, 5}, SwipeDirection::Left},
        {{21, 21}, SwipeDirection::Right},  // equal lengths count as horizontal
    };
    for (const Case& c : cases) {
        Touch(0, TouchPhase::Began, 400, 300);
        Frame();
        Touch(0, TouchPhase::Moved, 400 + c.move.x, 300 + c.move.y);
        Frame();
        // The None case moves upwards by exactly the limit, so Up is the swipe that could wrongly
        // appear there.
        EXPECT_TRUE(c.expected == SwipeDirection::None ? !MTouch::GetSwipe(SwipeDirection::Up)
                                                       : MTouch::GetSwipe(c.expected))
            << c.move.x << "," << c.move.y;
        // Asking for None is not a way to test for the absence of a swipe: it answers false,
        // whether or not one was made.
        EXPECT_FALSE(MTouch::GetSwipe(SwipeDirection::None));
        Touch(0, TouchPhase::Ended, 400 + c.move.x, 300 + c.move.y);
        Frame();
        Frame();  // no finger: the swipe is forgotten
        EXPECT_FALSE(MTouch::GetSwipe(c.expected));
    }
}

TEST_F(MTouchManagerTest, OnlyAfterReleaseMeasuresFromWhereTheFingerLanded) {
    manager->SetDetectSwipeOnlyAfterRelease(true);
    Touch(0, TouchPhase::Began, 400, 300);
    Frame();
    Touch(0, TouchPhase::Moved, 400, 340);
    Frame();
    // 40 px is well over the limit, but in this mode nothing is reported while the finger is down.
    EXPECT_FALSE(MTouch::GetSwipe(SwipeDirection::Up));
    Touch(0, TouchPhase::Ended, 400, 345);
    Frame();
    // The release is 45 px above the landing point. Counted from the last move it would be just 5
    // px, too short for a swipe.
    EXPECT_TRUE(MTouch::GetSwipe(SwipeDirection::Up));
}

TEST_F(MTouchManagerTest, WithTwoFingersTheLastOneListedDecides) {
    Touch(0, TouchPhase::Began, 100, 100);
    Touch(1, TouchPhase::Began, 900, 500);
    Frame();
    Touch(0, TouchPhase::Moved, 110, 100);
    Touch(1, TouchPhase::Moved, 890, 495);
    Frame();
    // Finger 1 moved (-10, -5), which clamps to -1 on both axes. Finger 0 moved right and would
    // have given +1, so the movements are neither summed nor taken from the first finger.
    EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), -1.0f);
    EXPECT_FLOAT_EQ(MTouch::GetVertical(), -1.0f);
}

TEST_F(MTouchManagerTest, TheFacadeAnswersNothingOnceItsManagerIsGone) {
    Touch(0, TouchPhase::Began, 100, 100);
    Frame();
    Touch(0, TouchPhase::Moved, 110, 100);
    Frame();
    ASSERT_FLOAT_EQ(MTouch::GetHorizontal(), 1.0f);
    // A value of 1 was read just before, so the zero afterwards shows that the facade does not
    // keep answering with the last reading. A frame is run after the request so that the
    // destruction has taken effect.
    world.Destroy(&manager->GetSceneObject());
    Frame();
    EXPECT_EQ(MTouch::TouchManagerInstance(), nullptr);
    EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), 0.0f);
    EXPECT_FALSE(MTouch::GetSwipe(SwipeDirection::Right));
    EXPECT_EQ(MTouchManager::Instance(), nullptr);  // the base's rule: none after a destruction
}

// The rule holds for the World it happened in; a new World (a new game) makes a manager again.
TEST(MTouchManagerWorldTest, ANewWorldAfterADestructionMakesAManagerAgain) {
    {
        // The inner scope ends this world before the second one is made, so the two do not
        // overlap.
        World first;
        MTouchManager* manager = MTouchManager::Instance();
        ASSERT_NE(manager, nullptr);
        first.Destroy(&manager->GetSceneObject());
        first.Step(1.0f / 60.0f);
        ASSERT_EQ(MTouchManager::Instance(), nullptr);
    }
    World second;
    EXPECT_NE(MTouchManager::Instance(), nullptr);
}

// A touch that lands on a control is left out when the setting is on.
class MTouchOnControlsTest : public engine::ui::test::UiScene {};

TEST_F(MTouchOnControlsTest, ATouchThatBeganOnAControlDoesNotTurnTheCamera) {
    // The element covers the lower-left 300 x 300 pixels: touches at x = 100 land on it, those at
    // x = 900 do not.
    Element("Stick", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    MTouchManager* manager = MTouch::TouchManagerInstance();
    for (bool ignore : {false, true}) {
        manager->SetIgnoreTouchesOnControls(ignore);
        Touch(0, TouchPhase::Began, 100, 100);
        Frame();
        Touch(0, TouchPhase::Moved, 120, 100);
        Frame();
        // With the setting off, the 20 px drag clamps to 1; with it on, the same drag counts for
        // nothing.
        EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), ignore ? 0.0f : 1.0f) << ignore;
        Touch(1, TouchPhase::Began, 900, 400);  // the other thumb, off the controls
        Frame();
        Touch(0, TouchPhase::Moved, 140, 100);
        Touch(1, TouchPhase::Moved, 890, 400);
        Frame();
        // Both settings give -1, for different reasons. With it off, finger 1 is the last one
        // listed and decides; with it on, finger 0 is left out and finger 1 is the one that
        // remains.
        EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), -1.0f) << ignore;
        Touch(0, TouchPhase::Ended, 140, 100);
        Touch(1, TouchPhase::Ended, 890, 400);
        Frame();
        // The extra frame clears the touches before the next round changes the setting.
        Frame();
    }
}

// Played with the mouse as a finger (`play --touch`), a press on a control is that finger's too.
TEST_F(MTouchOnControlsTest, TheMouseActingAsAFingerCountsAsOnTheControl) {
    Element("Stick", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    MTouchManager* manager = MTouch::TouchManagerInstance();
    manager->SetIgnoreTouchesOnControls(true);
    // The switch is static and not tied to this world, so it is turned off again at the end to
    // keep it from reaching later tests.
    Input::SetSimulateTouchesWithMouse(true);
    struct Case {
        float x;
        float horizontal;  // after a 20 px drag to the right
    };
    // The same drag runs twice, starting on the control (x = 100, ignored) and beside it (x = 900,
    // clamped to 1), so a zero in the first case cannot come from the mouse producing no touch at
    // all.
    for (const Case c : {Case{100, 0.0f}, Case{900, 1.0f}}) {
        script->SetMousePosition(c.x, 100);
        script->KeyDown(KeyCode::Mouse0);
        Frame();
        script->SetMousePosition(c.x + 20, 100);
        Frame();
        EXPECT_FLOAT_EQ(MTouch::GetHorizontal(), c.horizontal) << c.x;
        script->KeyUp(KeyCode::Mouse0);
        Frame();
        Frame();
    }
    Input::SetSimulateTouchesWithMouse(false);
}

}  // namespace
