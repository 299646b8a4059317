/*
 * Drives an on-screen joystick with scripted touches and checks both what it reports and where its
 * graphics go. Touch events are queued in screen pixels, a frame is run so that the UI delivers
 * them, and then the axes, the direction and the stick position are read. The cases cover
 * normalising, the dead zone, single-axis use, snapped raw readings and the modes that move the
 * background. The last test works without the fixture, on a joystick that has no canvas.
 */
#include "game/mobile/JoystickHandler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/DebugLog.h"
#include "game/mobile/MInputHelper.h"
#include "tests/ui/UiTestScene.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Tarnwick::Mobile::JoystickHandler;
using Tarnwick::Mobile::JoystickMode;
using Tarnwick::Mobile::JoystickOptions;
using Tarnwick::Mobile::MInputHelper;

// A built joystick on the fixture's constant-pixel canvas (1 canvas unit = 1 pixel): the touch
// area is 300 x 300 at the lower-left corner, the background (radius 100) centred on (150, 150).
class JoystickTest : public engine::ui::test::UiScene {
protected:
    JoystickHandler* stick = nullptr;
    static constexpr float CX = 150.0f, CY = 150.0f, R = 100.0f;

    void SetUp() override {
        UiScene::SetUp();
        stick = &MInputHelper::CreateJoystick("Stick", "Vertical", "Horizontal");
        Frame();
    }
    // One finger: lands at `from`, then moves to `to` (both relative to the centre, in radii).
    void Drag(Vector2 from, Vector2 to) {
        // A frame runs between landing and moving, so the joystick sees a press first and a drag
        // afterwards. The finger is left down: a caller that needs a release sends Ended itself.
        // For example, a target of {0.3, 0} is the pixel (180, 150).
        Touch(0, TouchPhase::Began, CX + from.x * R, CY + from.y * R);
        Frame();
        Touch(0, TouchPhase::Moved, CX + to.x * R, CY + to.y * R);
        Frame();
    }
    Vector2 StickPosition() const { return stick->GetStickTransform()->AnchoredPosition(); }
};

TEST_F(JoystickTest, TheEdgeIsLengthOneAndBeyondItTheValueIsNormalised) {
    Touch(0, TouchPhase::Began, CX + R, CY);
    Frame();
    EXPECT_NEAR(stick->GetHorizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->GetVertical(), 0.0f, 1e-4f);
    // The finger is now at (450, 450), outside the 300 x 300 touch area, yet the drag goes on
    // because it began inside. The direction (3, 3) shrinks to length one, about 0.707 per axis.
    Touch(0, TouchPhase::Moved, CX + 3 * R, CY + 3 * R);
    Frame();
    EXPECT_NEAR(stick->GetDirection().Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->GetHorizontal(), std::sqrt(0.5f), 1e-4f);
    // The stick stops at stickRange x radius from the centre.
    EXPECT_NEAR(StickPosition().Magnitude(), R, 1e-2f);
    Touch(0, TouchPhase::Ended, CX + 3 * R, CY + 3 * R);
    Frame();
    // Releasing resets both the value and the graphic, so no input lingers after the finger lifts.
    EXPECT_EQ(stick->GetDirection(), Vector2());
    EXPECT_EQ(StickPosition(), Vector2());
}

TEST_F(JoystickTest, TheDeadZoneReadsAsZeroWithTheStickCentred) {
    stick->SetDeadZone(-0.2f);  // stored as its absolute value
    EXPECT_FLOAT_EQ(stick->GetDeadZone(), 0.2f);
    // 0.15 of the radius is inside the 0.2 dead zone, so both the value and the graphic stay at
    // zero.
    Drag({0.05f, 0}, {0.15f, 0});
    EXPECT_EQ(stick->GetDirection(), Vector2());
    EXPECT_EQ(StickPosition(), Vector2());
    Drag({0.05f, 0}, {0.3f, 0});
    // Past the dead zone the value is not rescaled: 0.3 reads as 0.3, not as (0.3 - 0.2) / 0.8 =
    // 0.125.
    EXPECT_NEAR(stick->GetHorizontal(), 0.3f, 1e-4f);
}

TEST_F(JoystickTest, AHorizontalOnlyStickHasNoVerticalAndADigitalRawReading) {
    stick->SetJoystickOptions(JoystickOptions::Horizontal);
    // The finger is mostly above the centre, but with the vertical axis off just the sign of x
    // counts: 0.2 gives 1, and the later -0.05 gives -1.
    Drag({0.1f, 0.1f}, {0.2f, 0.9f});
    EXPECT_FLOAT_EQ(stick->GetVertical(), 0.0f);
    EXPECT_FLOAT_EQ(stick->GetHorizontalRaw(), 1.0f);
    Drag({-0.1f, 0.1f}, {-0.05f, 0.9f});
    EXPECT_FLOAT_EQ(stick->GetHorizontalRaw(), -1.0f);
}

TEST_F(JoystickTest, RawReadingsSnapToEightSectors) {
    struct Case {
        float degreesFromUp;
        float rawH, rawV;
    };
    // Eight equal sectors centred on the axes and diagonals change over at 22.5, 67.5, 112.5 and
    // 157.5 degrees. So 10 is straight up, 30 is up-right, 80 is right, 135 is down-right and 170
    // is down.
    const Case cases[] = {{10, 0, 1}, {30, 1, 1}, {80, 1, 0}, {135, 1, -1}, {170, 0, -1}};
    for (const Case& c : cases) {
        const float a = c.degreesFromUp * Mathf::Deg2Rad;
        // The angle is measured clockwise from up, hence sine for x and cosine for y. At 0.6 of
        // the radius the raw values must still be whole.
        Drag({0.01f, 0.01f}, {0.6f * std::sin(a), 0.6f * std::cos(a)});
        EXPECT_FLOAT_EQ(stick->GetHorizontalRaw(), c.rawH) << c.degreesFromUp;
        EXPECT_FLOAT_EQ(stick->GetVerticalRaw(), c.rawV) << c.degreesFromUp;
        EXPECT_FLOAT_EQ(stick->GetAxisRaw("Horizontal"), c.rawH);
        EXPECT_FLOAT_EQ(stick->GetAxis("Jump"), 0.0f);  // a name it does not carry
        // Lifting the finger makes the next sector start from a centred stick.
        Touch(0, TouchPhase::Ended, CX, CY);
        Frame();
    }
}

TEST_F(JoystickTest, FloatingShowsTheBackgroundUnderTheFingerAndDynamicFollowsIt) {
    SceneObject& background = stick->GetBackgroundTransform()->GetSceneObject();
    stick->SetJoystickMode(JoystickMode::Floating);
    EXPECT_FALSE(background.ActiveSelf());
    Touch(0, TouchPhase::Began, 60, 240);
    Frame();
    EXPECT_TRUE(background.ActiveSelf());
    Vector3 at = background.GetTransform().Position();
    EXPECT_NEAR(at.x, 60.0f, 0.01f);
    EXPECT_NEAR(at.y, 240.0f, 0.01f);
    Touch(0, TouchPhase::Ended, 60, 240);
    Frame();
    EXPECT_FALSE(background.ActiveSelf());

    stick->SetJoystickMode(JoystickMode::Dynamic);
    Touch(0, TouchPhase::Began, 100, 100);
    Frame();
    Touch(0, TouchPhase::Moved, 100 + 3 * R, 100);  // 3 radii out: threshold 1, so 2 radii along
    Frame();
    at = background.GetTransform().Position();
    // The finger ends at x = 400 and the background at 300, leaving the finger one radius away, so
    // the horizontal value is still 1.
    EXPECT_NEAR(at.x, 100.0f + 2 * R, 0.01f);
    EXPECT_NEAR(stick->GetHorizontal(), 1.0f, 1e-4f);
}

TEST(JoystickCanvasTest, AJoystickOutsideACanvasSaysSoAndStaysIdle) {
    World world;
    std::vector<std::string> errors;
    // The sink collects error messages alone and holds a reference to the local list, so the old
    // sink is put back as soon as the component is added. The message must therefore come while it
    // is being added, not in a later frame.
    DebugLog::Sink old = DebugLog::SetSink([&errors](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error)
            errors.emplace_back(m);
    });
    SceneObject& o = SceneObject::Create("Loose");
    o.AddComponent<RectTransform>();
    JoystickHandler& j = o.AddComponent<JoystickHandler>();
    DebugLog::SetSink(old);
    EXPECT_EQ(errors, std::vector<std::string>{"The Joystick is not placed inside a canvas"});
    PointerEventData e;
    e.position = {10, 10};
    // The handler is called directly because no canvas exists to route events; without one the
    // drag must leave the direction at zero.
    j.OnDrag(e);
    EXPECT_EQ(j.GetDirection(), Vector2());
}

}  // namespace
