/*
 * Drives the whole pointer path, from scripted mouse and touch input to the handlers on UI
 * elements, and compares the order of the events with an expected list. A test places boxes,
 * attaches recorders to those it wants to watch, queues input and steps the world; the step
 * dispatches the events, which the recorders append to the shared log. The button tests look at
 * clicks, tint, pressed state and selection instead. The last test measures heap use while fingers
 * keep moving.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "tests/ui/UiTestScene.h"

namespace engine::ui::test {
namespace {

using Log = std::vector<std::string>;

// Log entries read event@object#pointer, where the pointer is the finger id of a touch, or -1 for
// the left mouse button.
class PointerEvents : public UiScene {
protected:
    // The position is the centre and the size the side length: a box at (200, 200) covers 150 to
    // 250 on both axes.
    SceneObject& Box(const char* name, float x, float y, float size = 100) {
        // Anchored at the lower-left corner so that positions are screen pixels.
        return Element(name, nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {x, y}, {size, size});
    }
};

TEST_F(PointerEvents, PressAndReleaseWithinOneFrameGiveDownUpAndClick) {
    EventRecorder& r = Record(Box("A", 200, 200));
    Click(200, 200);
    Frame();
    // Both button changes arrive in the same step and neither may be lost. There is no exit,
    // because the mouse remains over the box after the release; a finger that lifts does cause
    // one.
    EXPECT_EQ(log, (Log{"enter@A#-1", "down@A#-1", "up@A#-1", "click@A#-1"}));
    EXPECT_EQ(r.last.pressPosition, Vector2(200, 200));
    EXPECT_EQ(r.last.pressEventCamera, nullptr);
}

TEST_F(PointerEvents, EventsBubbleToTheFirstParentThatHandlesThem) {
    // Only the panel has a recorder. The child covers the panel's centre, so the touch at (300,
    // 300) hits the child first.
    SceneObject& panel = Box("Panel", 300, 300, 200);
    Record(panel);
    SceneObject& child =
        Element("Child", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50});
    (void)child;
    Touch(3, TouchPhase::Began, 300, 300);
    Frame();
    Touch(3, TouchPhase::Ended, 300, 300);
    Frame();
    // Enter goes to the whole chain; the press lands on the child's image and bubbles to the
    // panel, which takes the click too.
    EXPECT_EQ(
        log, (Log{"enter@Panel#3", "down@Panel#3", "up@Panel#3", "click@Panel#3", "exit@Panel#3"}));
}

TEST_F(PointerEvents, TwoFingersOnTwoControlsInOneFrameEachReachTheirOwn) {
    EventRecorder& left = Record(Box("Left", 150, 150));
    EventRecorder& right = Record(Box("Right", 1100, 150));
    Touch(0, TouchPhase::Began, 150, 150);
    Touch(1, TouchPhase::Began, 1100, 150);
    Frame();
    Touch(0, TouchPhase::Moved, 180, 150);
    Touch(1, TouchPhase::Moved, 1100, 190);
    Frame();
    // Within a frame one finger's events are finished before the next finger's begin, and the
    // first drag follows beginDrag at once.
    EXPECT_EQ(log, (Log{"enter@Left#0", "down@Left#0", "enter@Right#1", "down@Right#1",
                        "beginDrag@Left#0", "drag@Left#0", "beginDrag@Right#1", "drag@Right#1"}));
    // The delta is the movement since the previous frame, 180 - 150 = 30 and 190 - 150 = 40, while
    // the press position stays where the finger went down.
    EXPECT_EQ(left.last.delta, Vector2(30, 0));
    EXPECT_EQ(right.last.delta, Vector2(0, 40));
    EXPECT_EQ(right.last.pressPosition, Vector2(1100, 150));
}

TEST_F(PointerEvents, ADragStaysWithItsElementWhenTheFingerLeavesIt) {
    EventRecorder& a = Record(Box("A", 200, 200));
    Record(Box("B", 600, 200));
    Touch(0, TouchPhase::Began, 200, 200);
    Frame();
    Touch(0, TouchPhase::Moved, 400, 200);  // between the two
    Frame();
    Touch(0, TouchPhase::Moved, 600, 200);  // over B
    Frame();
    Touch(0, TouchPhase::Ended, 600, 200);
    Frame();
    // A loses the hover at x = 400 but keeps the drag up to the release over B. B sees only enter
    // and exit: it was never pressed, so it gets neither up nor click.
    EXPECT_EQ(log, (Log{"enter@A#0", "down@A#0", "exit@A#0", "beginDrag@A#0", "drag@A#0",
                        "enter@B#0", "drag@A#0", "up@A#0", "endDrag@A#0", "exit@B#0"}));
    EXPECT_EQ(a.last.position, Vector2(600, 200));
}

TEST_F(PointerEvents, MovesBelowTheDragThresholdAreNoDrag) {
    Record(Box("A", 200, 200));
    eventSystem->SetPixelDragThreshold(10);
    Touch(0, TouchPhase::Began, 200, 200);
    Frame();
    Touch(0, TouchPhase::Moved, 206, 206);  // 8.5 px away
    Frame();
    Touch(0, TouchPhase::Ended, 206, 206);
    Frame();
    // No drag has begun, so the release over the same box is still a click.
    EXPECT_EQ(log, (Log{"enter@A#0", "down@A#0", "up@A#0", "click@A#0", "exit@A#0"}));
}

TEST_F(PointerEvents, ReleaseOverAnotherElementIsNoClick) {
    Record(Box("A", 200, 200));
    Record(Box("B", 600, 200));
    script->SetMousePosition(200, 200);
    script->KeyDown(KeyCode::Mouse0);
    Frame();
    // The move and the release fall in one frame. The move is handled first, so the drag both
    // begins and ends within this step.
    script->SetMousePosition(600, 200);
    script->KeyUp(KeyCode::Mouse0);
    Frame();
    // A takes drags too: the move begins one, and no click follows.
    EXPECT_EQ(log, (Log{"enter@A#-1", "down@A#-1", "exit@A#-1", "enter@B#-1", "beginDrag@A#-1",
                        "drag@A#-1", "up@A#-1", "endDrag@A#-1"}));
}

TEST_F(PointerEvents, TopmostGraphicTakesThePointerAndRaycastTargetOffPassesThrough) {
    Record(Box("Under", 200, 200));
    // Created after Under at the same place and size, so it lies on top.
    SceneObject& over = Box("Over", 200, 200);
    Record(over);
    Click(200, 200);
    Frame();
    // Entry 0 is the enter event, and entry 1 tells who took the press.
    EXPECT_EQ(log[1], "down@Over#-1");
    log.clear();
    over.GetComponent<Image>()->SetRaycastTarget(false);
    Click(201, 200);
    Frame();
    // Over is still active but no longer a target, so the hover moves to Under before the press is
    // delivered there.
    EXPECT_EQ(log, (Log{"exit@Over#-1", "enter@Under#-1", "down@Under#-1", "up@Under#-1",
                        "click@Under#-1"}));
}

TEST_F(PointerEvents, HigherSortingOrderCanvasIsHitFirst) {
    SceneObject& top = MakeCanvas("Top", UiScaleMode::ConstantPixelSize);
    top.GetComponent<Canvas>()->SetSortingOrder(5);
    SceneObject& high = Element("High", &top, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200});
    Record(high);
    // Low is created after High at the same pixels, so the order of creation alone would not put
    // High first.
    Record(Box("Low", 200, 200));
    Click(200, 200);
    Frame();
    EXPECT_EQ(log[1], "down@High#-1");
}

TEST_F(PointerEvents, ReversedGraphicIsIgnored) {
    SceneObject& a = Box("A", 200, 200);
    Record(a);
    // Half a turn about the vertical axis through the centre leaves the box on the same pixels but
    // shows its back, so only the facing can make the click miss.
    a.GetTransform().SetLocalEulerAngles({0, 180, 0});
    Click(200, 200);
    Frame();
    EXPECT_TRUE(log.empty());
    canvasObject->GetComponent<GraphicRaycaster>()->IgnoreReversedGraphics(false);
    Click(200, 200);
    Frame();
    // The four are enter, down, up and click, now that back faces count.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PointerEvents, NonInteractableButtonGetsNoClickAndShowsItsDisabledColour) {
    SceneObject& o = Box("Button", 200, 200);
    Button& button = o.AddComponent<Button>();
    Image* image = o.GetComponent<Image>();
    button.SetTargetGraphic(image);
    // This is a copy, so the changes below take effect only through SetColors.
    ColorBlock colors = button.Colors();
    colors.disabledColor = Color(0.2f, 0.8f, 0.2f, 1.0f);
    // Without a fade the tint reaches its final colour in a single frame, which is all the test
    // steps before reading it.
    colors.fadeDuration = 0.0f;
    button.SetColors(colors);
    int clicks = 0;
    button.OnClick().AddListener([&clicks] { ++clicks; });
    button.Interactable(false);
    Click(200, 200);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->TintColor(), Color(0.2f, 0.8f, 0.2f, 1.0f));
    button.Interactable(true);
    Click(200, 200);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->TintColor(), colors.highlightedColor);  // the mouse stays over it
}

TEST_F(PointerEvents, ButtonShowsPressedWhileHeld) {
    SceneObject& o = Box("Button", 200, 200);
    Button& button = o.AddComponent<Button>();
    button.SetTargetGraphic(o.GetComponent<Image>());
    ColorBlock colors = button.Colors();
    colors.fadeDuration = 0.0f;
    button.SetColors(colors);
    Touch(0, TouchPhase::Began, 200, 200);
    Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(o.GetComponent<Image>()->TintColor(), colors.pressedColor);
    // A press also selects the button, unless its navigation mode is None, as the next test shows.
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), &o);
    Touch(0, TouchPhase::Ended, 200, 200);
    Frame();
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(PointerEvents, ButtonNavigationNoneIsNotSelectedByAPress) {
    SceneObject& o = Box("Button", 200, 200);
    Button& button = o.AddComponent<Button>();
    button.SetNavigation({NavigationMode::None});
    Click(200, 200);
    Frame();
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
}

TEST_F(PointerEvents, ButtonInsideAHiddenParentGetsNothing) {
    SceneObject& panel = Box("Panel", 200, 200, 300);
    // The panel must not be a target itself, so that the button, centred on the same point, is the
    // only thing the click can hit.
    panel.GetComponent<Image>()->SetRaycastTarget(false);
    SceneObject& o = Element("Button", &panel);
    Button& button = o.AddComponent<Button>();
    Record(o);
    int clicks = 0;
    button.OnClick().AddListener([&clicks] { ++clicks; });
    panel.SetActive(false);
    Click(200, 200);
    Frame();
    EXPECT_EQ(clicks, 0);
    // Not even an enter event may reach a child of an inactive parent.
    EXPECT_TRUE(log.empty());
    panel.SetActive(true);
    Click(200, 200);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, APressSeenByEveryReaderOfTheFrame) {
    // A component reading the button in OnFrame sees the press of this frame's input.
    struct Reader : Component {
        // Has to be set before the first step, because OnFrame uses it without a check.
        Button* button = nullptr;
        bool sawPressed = false;
        void OnFrame() override { sawPressed = button->IsPressed(); }
    };
    SceneObject& o = Box("Button", 200, 200);
    Button& button = o.AddComponent<Button>();
    Reader& reader = SceneObject::Create("Reader").AddComponent<Reader>();
    reader.button = &button;
    Touch(0, TouchPhase::Began, 200, 200);
    Frame();
    // Holds only if the step dispatches input before it calls OnFrame on the components; otherwise
    // the reader would see the press one frame late.
    EXPECT_TRUE(reader.sawPressed);
}

TEST_F(PointerEvents, WithoutAnEventSystemNothingIsDispatched) {
    Record(Box("A", 200, 200));
    // The input module sits on the same object and goes inactive with it.
    eventSystem->GetSceneObject().SetActive(false);
    Click(200, 200);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerEvents, ScaledCanvasHitsWhereItsRectangleIsOnScreen) {
    canvasObject->GetComponent<CanvasScaler>()->SetUiScaleMode(UiScaleMode::ScaleWithScreenSize);
    // 100 x 100 canvas units at the canvas centre: 138.6 pixels on a 1280 x 720 screen.
    Record(Element("Centre"));
    // Half of 138.6 is 69.3 pixels, so 68 right of the centre is inside and 71 is outside.
    // Unscaled, the half width would be 50 and both would miss.
    Click(640 + 68, 360);
    Frame();
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    Click(640 + 71, 360);
    Frame();
    EXPECT_EQ(log, (Log{"exit@Centre#-1"}));
}

TEST_F(PointerEvents, SteadyFramesWithFingersDownAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        // Boxes 50 wide stand 60 apart. The fingers start at x = 60, 260 and 460 and wander by at
        // most 4 pixels, so each remains on the button it pressed.
        SceneObject& b = Box("B", 60.0f + 60.0f * static_cast<float>(i), 300, 50);
        b.AddComponent<Button>();
    }
    // These frames are a warm-up: presses and first drags happen here, and containers can grow to
    // their working size before counting starts.
    for (int frame = 0; frame < 30; ++frame) {
        for (int f = 0; f < 3; ++f)
            Touch(f, frame == 0 ? TouchPhase::Began : TouchPhase::Moved,
                  60.0f + 200.0f * f + static_cast<float>(frame % 5), 300);
        Frame();
    }
    tarnwick::test::StartCountingAllocations();
    // The fingers are still down from the warm-up, and the moves go on with the same five-frame
    // pattern, so no press or release falls inside the counted part.
    for (int frame = 0; frame < 10; ++frame) {
        for (int f = 0; f < 3; ++f)
            Touch(f, TouchPhase::Moved, 60.0f + 200.0f * f + static_cast<float>(frame % 5), 300);
        Frame();
    }
    const std::size_t allocations = tarnwick::test::StopCountingAllocations();
    // The scripted source queues its events in a vector of its own, outside the UI.
    EXPECT_LE(allocations, 0u);
}

}  // namespace
}  // namespace engine::ui::test
