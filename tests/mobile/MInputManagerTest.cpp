#include "game/mobile/MInputManager.h"

#include <gtest/gtest.h>

#include "engine/core/DebugLog.h"
#include "engine/ui/Text.h"
#include "game/mobile/MInput.h"
#include "game/mobile/MInputHelper.h"
#include "game/mobile/MTouch.h"
#include "game/mobile/MobileInputController.h"
#include "tests/ui/UiTestScene.h"

namespace {

using namespace engine;
using namespace Tarnwick::Mobile;

class MInputManagerTest : public engine::ui::test::UiScene {};

// Asks the touch source for "Jump" during the frame, where game code asks.
class JumpReader : public Component {
public:
    MobileInputController source;
    int downFrames = 0;
    void OnFrame() override { downFrames += source.GetButtonDown("Jump") ? 1 : 0; }
};

TEST_F(MInputManagerTest, CountsEntriesAndTheFirstListedControlWins) {
    JoystickHandler& first = MInputHelper::CreateJoystick("Move", "Vertical", "Horizontal");
    JoystickHandler& second = MInputHelper::CreateJoystick("Look", "Mouse Y", "Horizontal");
    MInputHelper::CreateButton("Jump");
    MInputHelper::CreateButton("Jump", Vector3(0, 100, 0));
    Frame();
    std::vector<std::string> logged;
    DebugLog::Sink old =
        DebugLog::SetSink([&logged](LogLevel, std::string_view m) { logged.emplace_back(m); });
    MInputManager* registry = MInput::InputManagerInstance();
    DebugLog::SetSink(old);
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(registry->GetSceneObject().Name(), "Instance Tarnwick.Mobile.MInputManager");
    EXPECT_EQ(registry->GetJoystickCount(), 3);  // Vertical, Horizontal (first), Mouse Y
    EXPECT_EQ(registry->GetButtonCount(), 1);
    EXPECT_EQ(registry->GetAxis("Horizontal"), &first);
    EXPECT_EQ(registry->GetAxis("Mouse Y"), &second);
    EXPECT_EQ(registry->GetAxis("Mouse ScrollWheel"), nullptr);
    EXPECT_FLOAT_EQ(MInput::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(MInputManagerTest, TheFacadeReadsTheControlsAndTheSourceTurnsTheCameraFromDrags) {
    MInputHelper::CreateJoystick("Move", "Vertical", "Horizontal");
    // A joystick that carries the camera axis names, off to the right of the move stick.
    JoystickHandler& fake = MInputHelper::CreateJoystick("Fake", "Mouse X", "Mouse Y");
    fake.GetSceneObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({900, 0});
    MInputHelper::CreateButton("Jump", Vector3(300, 0, 0));
    Frame();
    MobileInputController source;
    // The move stick's background is centred on (150, 150) with a radius of 100 px.
    Touch(0, TouchPhase::Began, 150, 250);
    Frame();
    EXPECT_NEAR(MInput::GetAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_NEAR(source.GetAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(source.GetAxisRaw("Vertical"), 1.0f);
    // "Mouse X" comes from the touch manager, never from a joystick that carries the name.
    MTouch::TouchManagerInstance();
    Touch(0, TouchPhase::Moved, 150, 251);
    Frame();
    EXPECT_FLOAT_EQ(source.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(source.GetAxis("Mouse Y"), 1.0f);
    Touch(0, TouchPhase::Ended, 150, 251);
    // The button (at (940, 360) on screen): down in the frame of the press only.
    JumpReader& reader = SceneObject::Create("Reader").AddComponent<JumpReader>();
    Frame();
    Touch(1, TouchPhase::Began, 940, 360);
    Frame();
    Frame();
    EXPECT_EQ(reader.downFrames, 1);
    EXPECT_TRUE(source.GetButton("Jump"));
    EXPECT_TRUE(MInput::GetButton("Jump"));
    EXPECT_FALSE(MInput::GetButton("Sprint"));
}

TEST_F(MInputManagerTest, ControlsOfASceneLoadedLaterAnswerAndDestroyedOnesDoNot) {
    // Two empty levels made in code; each gets its canvas and button as it loads.
    for (const char* level : {"Menu", "Level"})
        world.Scenes().RegisterBuilder(level, [](Scene&, std::string&) { return true; });
    auto load = [this](const char* level, const char* button) {
        ASSERT_TRUE(world.Scenes().LoadSceneNow(level));
        MInputHelper::CreateButton(button);
        Frame();
    };
    load("Menu", "Start");
    ASSERT_NE(MInput::InputManagerInstance(), nullptr);
    EXPECT_NE(MInput::InputManagerInstance()->GetButton("Start"), nullptr);
    for (int round = 0; round < 2; ++round) {
        load("Level", "Jump");
        EXPECT_EQ(MInput::InputManagerInstance()->GetButton("Start"), nullptr);
        Touch(0, TouchPhase::Began, 640, 360);
        Frame();
        EXPECT_TRUE(MInput::GetButton("Jump")) << round;
        Touch(0, TouchPhase::Ended, 640, 360);
        Frame();
        load("Menu", "Start");
        EXPECT_FALSE(MInput::GetButton("Jump"));
        EXPECT_NE(MInput::InputManagerInstance()->GetButton("Start"), nullptr);
    }
}

TEST_F(MInputManagerTest, TheBuilderMakesOneCanvasAndOneEventSystemForTwoButtons) {
    // The fixture's scene has a canvas already: buttons go on it and no event system is added.
    ButtonHandler& a = MInputHelper::CreateButton("A");
    ButtonHandler& b = MInputHelper::CreateButton("B");
    EXPECT_EQ(a.GetTransform().GetParent(), &canvasObject->GetTransform());
    EXPECT_EQ(b.GetTransform().GetParent(), &canvasObject->GetTransform());
    std::vector<ui::EventSystem*> systems;
    world.FindObjectsOfType(systems);
    EXPECT_EQ(systems.size(), 1u);
    EXPECT_EQ(a.GetSceneObject().Layer(), 5);
    ui::Text* label = a.GetSceneObject().GetComponentInChildren<ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "A");
    EXPECT_EQ(label->GetColor(), Color::black);
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
}

TEST(MInputHelperTest, WithoutACanvasTheBuilderMakesOneCanvasAndOneEventSystem) {
    World world;
    world.AddSystem<ui::UiSystem>();
    MInputHelper::CreateButton("A");
    MInputHelper::CreateButton("B");
    JoystickHandler& stick = MInputHelper::CreateJoystick("Left", Vector3(100, 100, 0), "V", "H");
    std::vector<ui::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    std::vector<ui::EventSystem*> systems;
    world.FindObjectsOfType(systems);
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(systems.size(), 1u);
    EXPECT_EQ(canvases[0]->GetSceneObject().Name(), "Canvas");
    EXPECT_EQ(systems[0]->PixelDragThreshold(), 10);
    EXPECT_FALSE(systems[0]->SendNavigationEvents());
    // The second joystick form stretches over the left half of the canvas.
    ui::RectTransform* area = stick.GetSceneObject().GetComponent<ui::RectTransform>();
    EXPECT_EQ(area->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(area->AnchorMax(), Vector2(0.5f, 1));
    EXPECT_EQ(stick.GetBackgroundTransform()->AnchoredPosition(), Vector2(100, 100));
}

}  // namespace
