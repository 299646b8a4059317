#include "game/mobile/ButtonHandler.h"

#include <gtest/gtest.h>

#include "game/mobile/MInputHelper.h"
#include "tests/ui/UiTestScene.h"

namespace {

using namespace engine;
using Tarnwick::Mobile::ButtonHandler;
using Tarnwick::Mobile::MInputHelper;

// Reads a button the way game code does, during the frame's updates.
class ButtonReader : public Component {
public:
    ButtonHandler* button = nullptr;
    float longPressTime = -1.0f;  // < 0: never asks for a long press
    std::vector<char> frames;     // per frame: 'p' pressed, 'h' held, 'r' released, 'L' long
    void OnFrame() override {
        std::string s;
        if (button->OnPressed())
            frames.push_back('p');
        if (button->OnHold())
            frames.push_back('h');
        if (button->OnReleased())
            frames.push_back('r');
        if (longPressTime >= 0.0f && button->OnLongPress(longPressTime))
            frames.push_back('L');
        frames.push_back('|');
    }
    std::string Trace() const { return std::string(frames.begin(), frames.end()); }
};

class ButtonHandlerTest : public engine::ui::test::UiScene {
protected:
    ButtonHandler* button = nullptr;
    ButtonReader* reader = nullptr;
    // The built button sits at the canvas centre: (640, 360) on the 1280 x 720 screen.
    void SetUp() override {
        UiScene::SetUp();
        button = &MInputHelper::CreateButton("Jump");
        reader = &SceneObject::Create("Reader").AddComponent<ButtonReader>();
        reader->button = button;
        Frame();
        reader->frames.clear();
    }
    void Press() { Touch(0, TouchPhase::Began, 640, 360); }
    void Release() { Touch(0, TouchPhase::Ended, 640, 360); }
};

TEST_F(ButtonHandlerTest, ATapWithinOneFrameIsPressedAndReleasedInThatFrameOnly) {
    EXPECT_EQ(button->GetButtonName(), "Jump");
    Press();
    Release();
    Frame();
    Frame();
    EXPECT_EQ(reader->Trace(), "pr||");
}

TEST_F(ButtonHandlerTest, HeldBetweenTheTwoEventsOnly) {
    Press();
    Frame();
    Frame();
    Release();
    Frame();
    Frame();
    EXPECT_EQ(reader->Trace(), "ph|h|r||");
}

TEST_F(ButtonHandlerTest, ALongPressPolledEveryFrameComesOnceAfterItsTime) {
    reader->longPressTime = 1.5f;
    Frame();  // the first query sets the threshold for the next press
    reader->frames.clear();
    Press();
    for (int i = 0; i < 120; ++i)
        Frame();
    const std::string trace = reader->Trace();
    ASSERT_EQ(std::count(trace.begin(), trace.end(), 'L'), 1) << trace;
    // 1.5 s at 60 fps: the long press shows in frame 90 or 91 after the press.
    int frame = 0;
    for (char c : trace.substr(0, trace.find('L')))
        frame += c == '|';
    EXPECT_NEAR(frame, 90, 1);
}

TEST_F(ButtonHandlerTest, ReleasingBeforeTheThresholdNeverGivesALongPress) {
    reader->longPressTime = 1.0f;
    Frame();
    Press();
    for (int i = 0; i < 30; ++i)
        Frame();
    Release();
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_EQ(reader->Trace().find('L'), std::string::npos);
}

TEST_F(ButtonHandlerTest, PressingAgainRestartsTheLongPressWait) {
    reader->longPressTime = 1.0f;
    Frame();
    reader->frames.clear();
    Press();
    for (int i = 0; i < 40; ++i)
        Frame();
    Release();
    Frame();
    Press();  // 41 frames in: a fresh 1 s wait starts here
    for (int i = 0; i < 80; ++i)
        Frame();
    const std::string trace = reader->Trace();
    int frame = 0;
    for (char c : trace.substr(0, trace.find('L')))
        frame += c == '|';
    EXPECT_NEAR(frame, 41 + 60, 1) << trace;
}

}  // namespace
