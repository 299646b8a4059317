#include "game/scene/JoystickScript.h"

#include <gtest/gtest.h>

#include "game/scene/RatateCamera.h"
#include "game/scene/fpsCamera.h"
#include "tests/ui/UiTestScene.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A 300 x 300 joystick background centred on (200, 200) of the fixture's pixel canvas, with a
// 60 x 60 handle inside it.
class JoystickScriptTest : public engine::ui::test::UiScene {
protected:
    JoystickScript* stick = nullptr;
    RectTransform* handle = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        world.DeferActivation(true);  // as a scene loads: every part exists before OnEnable
        SceneObject& bg =
            Element("Joystick", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {300, 300});
        stick = &bg.AddComponent<JoystickScript>();
        SceneObject& h =
            Element("Handle", &bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60, 60});
        h.GetComponent<ui::Image>()->SetRaycastTarget(false);
        handle = h.GetComponent<RectTransform>();
        world.DeferActivation(false);
        Frame();
    }
};

TEST_F(JoystickScriptTest, DraggedBeyondItsRectangleItReportsUnitLengthWithTheHandleAtAThird) {
    struct Case {
        Vector2 offset;  // pixels from the centre
        Vector3 direction;
        Vector2 handle;
    };
    const Case cases[] = {
        {{75, 0}, {0.5f, 0, 0}, {50, 0}},    // half way to the edge
        {{0, -150}, {0, 0, -1}, {0, -100}},  // on the edge
        {{600, 0}, {1, 0, 0}, {100, 0}},     // far beyond: unit length, a third of the size
        {{300, 300}, {0.7071f, 0, 0.7071f}, {70.71f, 70.71f}},
    };
    for (const Case& c : cases) {
        Touch(0, TouchPhase::Began, 200 + c.offset.x * 0.1f, 200);
        Frame();
        Touch(0, TouchPhase::Moved, 200 + c.offset.x, 200 + c.offset.y);
        Frame();
        const Vector3 d = stick->InputDirection();
        EXPECT_NEAR(d.x, c.direction.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(handle->AnchoredPosition().x, c.handle.x, 0.05f);
        EXPECT_NEAR(handle->AnchoredPosition().y, c.handle.y, 0.05f);
        Touch(0, TouchPhase::Ended, 200 + c.offset.x, 200 + c.offset.y);
        Frame();
        EXPECT_EQ(stick->InputDirection(), Vector3::zero);
        EXPECT_EQ(handle->AnchoredPosition(), Vector2());
    }
}

TEST_F(JoystickScriptTest, TheFirstPersonCameraStopsAtNinetyDegreesEitherWay) {
    SceneObject& body = SceneObject::Create("Body");
    SceneObject& cam = SceneObject::Create("Cam");
    cam.GetTransform().SetParent(&body.GetTransform(), false);
    fpsCamera& look = cam.AddComponent<fpsCamera>();
    look.mouseSensitivity = 2.0f;
    look.playerBody = &body.GetTransform();
    look.joystick = stick;
    // Stick fully up: +2 degrees of pitch a frame until the accumulated 90.
    Touch(0, TouchPhase::Began, 200, 200 + 150);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(look.Limit(), 90.0f);
    EXPECT_NEAR(cam.GetTransform().LocalEulerAngles().x, 270.0f, 0.01f);  // looking straight up
    Touch(0, TouchPhase::Moved, 200, 200 - 150);                          // fully down
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_FLOAT_EQ(look.Limit(), -90.0f);
    EXPECT_NEAR(cam.GetTransform().LocalEulerAngles().x, 90.0f, 0.01f);  // straight down
    Touch(0, TouchPhase::Moved, 200 + 150, 200);  // fully right: the body turns, not the pitch
    Frame();
    Frame();
    EXPECT_NEAR(body.GetTransform().EulerAngles().y, 4.0f, 0.3f);
    EXPECT_FLOAT_EQ(look.Limit(), -90.0f);
}

TEST_F(JoystickScriptTest, TheDragAreaTurnsTheThirdPersonCameraRoundTheCharacter) {
    SceneObject& character = SceneObject::Create("Character");
    character.GetTransform().SetPosition({5, 0, 5});
    SceneObject& cam = SceneObject::Create("Cam");
    world.DeferActivation(true);
    SceneObject& area = Element("DragArea", nullptr, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    RatateCamera& rotate = area.AddComponent<RatateCamera>();
    rotate.m_TPS_Camera = &cam.GetTransform();
    rotate.m_TPS_Character = &character.GetTransform();
    rotate.m_Distance = 4.0f;
    world.DeferActivation(false);
    // Placed at once: 4 m behind, 1 m up, tilted 15 degrees down.
    Vector3 p = cam.GetTransform().Position();
    EXPECT_NEAR(p.z, 5.0f - 4.0f * std::cos(15.0f * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(p.y, 1.0f + 4.0f * std::sin(15.0f * Mathf::Deg2Rad), 1e-3f);
    // A 900 px drag to the right: 90 degrees round; the camera eases there.
    Touch(0, TouchPhase::Began, 700, 300);
    Frame();
    for (int i = 1; i <= 9; ++i) {
        Touch(0, TouchPhase::Moved, 700 + 100.0f * i, 300);
        Frame();
    }
    EXPECT_NEAR(rotate.LookAngle(), 90.0f - 1.0f, 1.5f);  // the first 10 px start the drag
    for (int i = 0; i < 120; ++i)
        Frame();
    p = cam.GetTransform().Position();
    EXPECT_NEAR(p.x, 5.0f - 4.0f * std::cos(15.0f * Mathf::Deg2Rad), 0.1f);
    EXPECT_NEAR(p.z, 5.0f, 0.1f);
}

}  // namespace
