/*
 * Feeds SDL events to an SdlInputSource and checks what the game then reads through the static
 * Input calls. Most tests share a fixture whose InputSystem owns the source; events only show up
 * in Input after Frame has run an update. Keyboard, mouse and finger events are built by hand,
 * while gamepads are SDL virtual joysticks whose events are drained from SDL's queue. The last two
 * tests do their own setup, because they need a window or control over when the source is
 * destroyed.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

#include "engine/core/DebugLog.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Keep system above sdl: members are initialised in declaration order, and sdl refers to a source
// that system creates. The fixture opens no window, so the constructor supplies the size needed to
// flip y and scale finger positions.
struct SdlInputSourceTest : ::testing::Test {
    InputSystem system;
    SdlInputSource& sdl = system.AddSource<SdlInputSource>();

    SdlInputSourceTest() { sdl.SetWindowSize(800, 600); }
    void Frame() { system.Update(0.1f); }

    void Key(SDL_Scancode code, bool down, int repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = static_cast<Uint8>(repeat);
        EXPECT_TRUE(sdl.HandleEvent(&e));
    }
    // Position and relative motion are set independently. Passing SDL_TOUCH_MOUSEID as which marks
    // the event as SDL's mouse copy of a touch.
    void Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        sdl.HandleEvent(&e);
    }
    void Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        sdl.HandleEvent(&e);
    }
    // x and y are fractions of the window from 0 to 1, with y pointing down, not pixels.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.HandleEvent(&e);
    }
    // State set on a virtual pad turns into events only when SDL updates its controllers, so the
    // update comes before the queue is drained.
    void Pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            sdl.HandleEvent(&e);
    }
};

TEST_F(SdlInputSourceTest, KeysDriveNamedAxesAndRawKeys) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_2, true);
    Key(SDL_SCANCODE_RSHIFT, true);
    Frame();
    // One frame of 0.1 s brings the axis only to 0.3: a held key ramps up at 3 per second instead
    // of jumping to 1.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-6f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightShift));
    Key(SDL_SCANCODE_2, true, 1);  // auto-repeat is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha2));
    Key(SDL_SCANCODE_W, false);
    // Press and release both arrive before the same update, yet the press must still be reported.
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(SdlInputSourceTest, MouseMotionIsSummedAndYPointsUp) {
    // The deltas sum to x 4 + 6 = 10 and y 2 - 12 = -10 pixels; at 0.1 per pixel and with y
    // flipped, both axes read 1. The position comes from the last event alone: y is 600 - 1 - 90 =
    // 509.
    Motion(100, 100, 4, 2);
    Motion(110, 90, 6, -12);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f);  // 10 pixels up
    EXPECT_EQ(Input::MousePosition(), Vector3(110, 509, 0));
    // A button event carries a position too, so the pointer moves without a motion event while the
    // motion axis stays 0.
    Button(SDL_BUTTON_RIGHT, true, 5, 0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), Vector3(5, 599, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    // Flipped means the sign is reversed, so -1 counts as +1 and reads 0.1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.HandleEvent(&wheel);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
}

TEST_F(SdlInputSourceTest, FingersBecomeTouchesInPixelsWithSmallIds) {
    // SDL's ids 9001 and 42 become 0 and 1 in landing order. The first finger lies at 0.25 * 800 =
    // 200 across and 600 - 0.25 * 600 = 450 up; unlike for the mouse, no extra pixel is taken off.
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Motion(200, 150, 3, 3, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch is ignored
    Button(SDL_BUTTON_LEFT, true, 200, 150, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // Finger 42 rises from 300 to 600 - 0.4 * 600 = 360, hence the delta of 60. The lifted finger
    // stays listed for this frame as Ended.
    Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERMOTION, 42, 0.5f, 0.4f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 60));
    Finger(SDL_FINGERDOWN, 7, 0.0f, 1.0f);  // the freed id 0 is used again
    Frame();
    // The ended touch has dropped out, so finger 42 is now at index 0 and the new finger follows
    // with id 0: index and finger id are different things.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfKeysAndFingers) {
    Key(SDL_SCANCODE_LSHIFT, true);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::GetButton("Sprint"));
    // No key-up or finger-up is sent; losing focus alone must release Sprint and cancel the touch
    // at its last position.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.HandleEvent(&focus);
    Frame();
    EXPECT_FALSE(Input::GetButton("Sprint"));
    EXPECT_TRUE(Input::GetButtonUp("Sprint"));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 300));
}

TEST_F(SdlInputSourceTest, GamepadsCanBePluggedInAndOut) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    Pump();
    Frame();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_EQ(sdl.ConnectedGamepads(), 1);

    // SDL looks up only opened joysticks by instance id, so this relies on the Pump above having
    // let the source open the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    Pump();
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // SDL reports stick up as negative, so the sign is flipped. The axis gets there in one frame,
    // without the ramp that keys have.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    // 16384 is about half of full travel; past a dead zone of 0.19 the rest is rescaled to 0..1,
    // giving 0.31 / 0.81, about 0.383.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), (0.5f - 0.19f) / 0.81f, 1e-3f);

    SDL_JoystickDetachVirtual(index);
    Pump();
    Frame();
    EXPECT_EQ(Input::GamepadCount(), 0);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));  // what the pad held is let go
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(SdlInputSourceTest, SteadyFramesOfDeviceEventsAllocateNothing) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump();
    const SDL_JoystickID pad = SDL_JoystickGetDeviceInstanceID(index);
    // What a busy frame brings: keys, mouse, wheel, a finger and the pad. The events are handed
    // over as the window code hands them; SDL's own queue is not this code's to count.
    auto frame = [&](int i) {
        const bool down = i % 2 == 0;
        Key(SDL_SCANCODE_W, down);
        Key(SDL_SCANCODE_SPACE, down);
        Motion(100 + i, 100, 1, -1);
        Button(SDL_BUTTON_LEFT, down, 100 + i, 100);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 1;
        sdl.HandleEvent(&wheel);
        Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, 5, 0.5f, 0.5f);
        SDL_Event axis{};
        axis.type = SDL_CONTROLLERAXISMOTION;
        axis.caxis.which = pad;
        axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        axis.caxis.value = static_cast<Sint16>(down ? 30000 : -30000);
        sdl.HandleEvent(&axis);
        SDL_Event button{};
        button.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        button.cbutton.which = pad;
        button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        sdl.HandleEvent(&button);
        Frame();
        (void)Input::GetAxis("Horizontal");
        (void)Input::GetButtonDown("Jump");
    };
    for (int i = 0; i < 8; ++i)  // warm-up: buffers grow to their working size
        frame(i);
    tarnwick::test::StartCountingAllocations();
    // The warm-up ended on an odd i, a release, so restarting at 0 keeps presses and releases
    // alternating.
    for (int i = 0; i < 100; ++i)
        frame(i);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
    EXPECT_EQ(Input::GamepadCount(), 1);
    SDL_JoystickDetachVirtual(index);
}

TEST(SdlInputSourceCursorTest, TheCursorStateReachesTheWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("cursor", 0, 0, 320, 200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // This scope ends before the window and video subsystem are torn down, so the source is
        // destroyed while both still exist.
        LogCapture log;
        InputSystem system;
        system.AddSource<SdlInputSource>();
        system.Update(0.1f);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
        system.Update(0.1f);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        // The offscreen driver has no relative mouse mode: one warning, and the game goes on.
        EXPECT_EQ(log.Count(LogLevel::Warning), SDL_GetRelativeMouseMode() ? 0u : 1u);
        Cursor::SetLockState(CursorLockMode::None);
        Cursor::SetVisible(true);
        system.Update(0.1f);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        EXPECT_FALSE(SDL_GetRelativeMouseMode());
        Cursor::SetLockState(CursorLockMode::Locked);
        system.Update(0.1f);
        EXPECT_LE(log.Count(LogLevel::Warning), 1u);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlInputSourceShutdownTest, SdlMayShutDownBeforeTheSource) {
    // Held by pointer rather than by an InputSystem, so the test decides when the destructor runs.
    auto source = std::make_unique<SdlInputSource>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        source->HandleEvent(&e);
    ASSERT_EQ(source->ConnectedGamepads(), 1);
    SDL_Quit();
    source.reset();  // must not touch the pads SDL already closed
}

}  // namespace
