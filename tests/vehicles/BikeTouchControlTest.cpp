/*
 * Drives the on-screen controls with simulated touches through the whole UI path: a finger goes
 * into the input, the event system raycasts it onto the canvas, and the element that is hit
 * changes the control hub or a pad's axes. One fixture builds the bare canvas, and a second
 * derives from it to add two sticks and five buttons beside the keyboard control on the same hub.
 * The tests send a touch, let one frame pass, then read the result.
 */
#include "game/vehicles/BikeTouchControl.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "game/vehicles/BikeKeyboardControl.h"
#include "game/vehicles/HeliMovement.h"
#include "game/vehicles/Pad.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using namespace engine::ui;
using tarnwick::test::VehicleFixture;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// An overlay canvas on a 1280 x 720 screen with an event system; elements are placed by their
// centre in screen pixels.
struct TouchUiTest : VehicleFixture {
    SceneObject* canvas = nullptr;

    TouchUiTest() {
        Screen::SetSize(1280, 720);
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        SceneObject& es = SceneObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
    }
    // The anchors sit at the parent's lower-left corner, so centre is measured from there and not
    // from the screen. The two agree for children of the canvas and of a panel that fills it; a
    // knob in a 200 px stick needs {100, 100} to be centred. Without an image the element has no
    // graphic for a raycast to hit.
    RectTransform& Element(const char* name, SceneObject& parent, Vector2 centre, Vector2 size,
                           bool image = true) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0.5f, 0.5f});
        r.SetAnchoredPosition(centre);
        r.SetSizeDelta(size);
        if (image)
            o.AddComponent<engine::ui::Image>();
        return r;
    }
    // The event is only queued input until the world steps, so each call spends one frame and the
    // caller can check the outcome straight away.
    void Touch(int id, TouchPhase phase, float x, float y) {
        input->TouchEvent(id, phase, x, y);
        world.Step(FRAME);
    }
};

struct BikeTouchControlTest : TouchUiTest {
    BikeTouchControl* touch = nullptr;
    RectTransform* rightKnob = nullptr;

    // The base constructor has already made the canvas. Scenario() must come first here, since the
    // keyboard control is added to the object it sets up, and the stick references are filled in
    // before the first step runs the components.
    BikeTouchControlTest() {
        Scenario();
        scenario->AddComponent<BikeKeyboardControl>();
        // Covers the full screen but carries no image, so it does not catch touches itself.
        RectTransform& panel = Element("Controls", *canvas, {640, 360}, {1280, 720}, false);
        touch = &panel.GetSceneObject().AddComponent<BikeTouchControl>();
        RectTransform& right =
            Element("Right Stick", panel.GetSceneObject(), {1100, 160}, {200, 200});
        RectTransform& left = Element("Left Stick", panel.GetSceneObject(), {180, 160}, {200, 200});
        rightKnob = &Element("Knob", right.GetSceneObject(), {100, 100}, {70, 70});
        touch->rightStick.Reset(&right);
        touch->leftStick.Reset(&left);
        touch->rightKnob.Reset(rightKnob);
        const struct {
            const char* name;
            float x;
        } buttons[] = {{"Button_X", 500},
                       {"Button_R", 600},
                       {"Button_Rf", 700},
                       {"Button_rev", 800},
                       {"Button_E", 900}};
        // Unlike the sticks, the buttons are not handed to the control by reference; they differ
        // only in name and position. At 80 px wide and 100 px apart they leave 20 px gaps, so a
        // touch lands on one button only.
        for (const auto& b : buttons) {
            RectTransform& button = Element(b.name, panel.GetSceneObject(), {b.x, 600}, {80, 80});
            Element("Label", button.GetSceneObject(), {40, 40}, {60, 30});  // pressed too
        }
        world.Step(FRAME);
    }
};

}  // namespace

TEST_F(BikeTouchControlTest, SticksWriteThrottleSteeringAndLeanClampedToLengthOne) {
    Touch(0, TouchPhase::Began, 1100, 210);  // half way up the right stick
    // 50 px above the centre at y 160, over a reach of 100 px, gives 0.5.
    EXPECT_NEAR(hub->Vertical, 0.5f, 1e-4f);
    EXPECT_NEAR(hub->Horizontal, 0.0f, 1e-4f);
    EXPECT_NEAR(rightKnob->GetTransform().Position().y, 210.0f, 1e-3f);
    Touch(0, TouchPhase::Moved, 1400, 160);  // far right: clamped
    // The finger is 300 px from the centre, three times the reach, so the axis stops at 1 and the
    // knob at 1100 + 100 = 1200.
    EXPECT_NEAR(hub->Horizontal, 1.0f, 1e-4f);
    EXPECT_NEAR(hub->Vertical, 0.0f, 1e-4f);
    EXPECT_NEAR(rightKnob->GetTransform().Position().x, 1200.0f, 1e-3f);
    Touch(1, TouchPhase::Began, 180, 110);  // the left stick, half way down: leaning back
    EXPECT_NEAR(hub->VerticalMassShift, -0.5f, 1e-4f);
    EXPECT_NEAR(hub->Horizontal, 1.0f, 1e-4f);
    // Releasing either finger resets both sticks and every axis.
    Touch(1, TouchPhase::Ended, 180, 110);
    // Finger 0 is still down here, yet its steering is cleared too.
    EXPECT_EQ(hub->Vertical, 0.0f);
    EXPECT_EQ(hub->Horizontal, 0.0f);
    EXPECT_EQ(hub->VerticalMassShift, 0.0f);
    EXPECT_NEAR(rightKnob->GetTransform().Position().x, 1100.0f, 1e-3f);
}

TEST_F(BikeTouchControlTest, ButtonsSetTheFlagsAndEToggles) {
    struct Case {
        float x;
        // A pointer to member lets one loop check four different hub flags.
        bool controlHub::*flag;
        const char* name;
    };
    for (const Case c : {Case{500, &controlHub::rearBrakeOn, "Button_X"},
                         Case{600, &controlHub::restartBike, "Button_R"},
                         Case{700, &controlHub::fullRestartBike, "Button_Rf"},
                         Case{800, &controlHub::reverse, "Button_rev"}}) {
        Touch(0, TouchPhase::Began, c.x + 10, 605);  // on its label
        EXPECT_TRUE(hub->*c.flag) << c.name;
        Touch(0, TouchPhase::Stationary, c.x + 10, 605);
        Touch(0, TouchPhase::Ended, c.x + 10, 605);
        EXPECT_FALSE(hub->*c.flag) << c.name << " released";
    }
    EXPECT_FALSE(hub->ESPMode);
    // Kept out of the loop because this flag flips on each press instead of following the finger:
    // on, still on after release, then off at the second press.
    Touch(0, TouchPhase::Began, 900, 600);
    EXPECT_TRUE(hub->ESPMode);
    Touch(0, TouchPhase::Ended, 900, 600);
    EXPECT_TRUE(hub->ESPMode) << "the release keeps the mode";
    Touch(0, TouchPhase::Began, 900, 600);
    Touch(0, TouchPhase::Ended, 900, 600);
    EXPECT_FALSE(hub->ESPMode);
}

// The touch control is present but idle, so this fails if it writes its own released state over
// the hub on frames without a touch.
TEST_F(BikeTouchControlTest, TheKeyboardStillWorksWhileNoFingerIsOnTheControls) {
    input->KeyDown(KeyCode::X);
    world.Step(FRAME);
    EXPECT_TRUE(hub->rearBrakeOn);
    input->KeyUp(KeyCode::X);
    world.Step(FRAME);
    EXPECT_FALSE(hub->rearBrakeOn);
}

TEST_F(TouchUiTest, TwoUiPadsHeldAtOnceFollowTheirOwnFingers) {
    RectTransform& leftBase = Element("Left Pad", *canvas, {200, 200}, {180, 180});
    RectTransform& leftKnob = Element("Knob", leftBase.GetSceneObject(), {90, 90}, {60, 60});
    RectTransform& rightBase = Element("Right Pad", *canvas, {1080, 200}, {180, 180});
    RectTransform& rightKnob = Element("Knob", rightBase.GetSceneObject(), {90, 90}, {60, 60});
    // The knobs are drawn over their bases; with raycasts off, a touch passes through to the base,
    // which holds the Pad.
    leftKnob.GetSceneObject().GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    rightKnob.GetSceneObject().GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    Pad& left = leftBase.GetSceneObject().AddComponent<Pad>();
    left.topPad.Reset(&leftKnob.GetTransform());
    Pad& right = rightBase.GetSceneObject().AddComponent<Pad>();
    right.topPad.Reset(&rightKnob.GetTransform());
    world.Step(FRAME);
    // The rest position is the base's centre, from which the knob's travel is measured.
    EXPECT_NEAR(left.InitialPos().x, 200.0f, 1e-3f);
    Touch(0, TouchPhase::Began, 200, 235);   // left pad, 35 px up
    Touch(1, TouchPhase::Began, 1080, 130);  // right pad, 70 px down (the rim)
    // Full travel is 70 px, so 35 px up reads 0.5 and 70 px down reads -1.
    EXPECT_NEAR(left.Y, 0.5f, 1e-4f);
    EXPECT_NEAR(right.Y, -1.0f, 1e-4f);
    // At x 1180 the finger has left the base, whose edge is at 1170, but the drag still belongs to
    // this pad.
    Touch(1, TouchPhase::Moved, 1180, 200);  // far right: clamped to the rim
    EXPECT_NEAR(right.X, 1.0f, 1e-4f);
    EXPECT_NEAR(rightKnob.GetTransform().Position().x, 1150.0f, 1e-3f);
    EXPECT_NEAR(left.Y, 0.5f, 1e-4f) << "the other pad keeps its finger";
    // Unlike the bike's sticks, lifting one finger resets only its own pad.
    Touch(0, TouchPhase::Ended, 200, 235);
    EXPECT_EQ(left.X, 0.0f);
    EXPECT_EQ(left.Y, 0.0f);
    EXPECT_NEAR(leftKnob.GetTransform().Position().y, 200.0f, 1e-3f);
    EXPECT_NEAR(right.X, 1.0f, 1e-4f);
}
