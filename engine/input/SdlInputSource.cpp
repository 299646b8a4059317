/*
 * Turns SDL events into the engine's InputEvents. HandleEvent sorts each SDL event by type and
 * updates the state in Impl, which appends the resulting changes to a pending queue; Poll moves
 * that queue to the caller. Mouse motion is gathered apart from the queue and joins it when
 * FlushMotion runs. Held keys, merged pad state and finger slots are remembered between events, so
 * that only changes are reported and releases can be made up when the window loses focus or a pad
 * is unplugged.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/DebugLog.h"

namespace engine {
namespace {

// One pair of the lookup table for keys that FromScancode does not reach by arithmetic.
struct ScancodeKey {
    SDL_Scancode scancode;
    KeyCode key;
};

// Keys by their place on the keyboard, so WASD stays under the left hand on every layout.
constexpr ScancodeKey SCANCODES[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
};

// Letters, digits, function keys and keypad digits form runs in both enums, so the offset into
// SDL's run is added to the first KeyCode of ours: SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1 and
// gives Alpha1 + 2 = Alpha3. This breaks if those KeyCode runs are reordered. Other keys go
// through the table, and keys found nowhere become None, which Key drops.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    // SDL places 0 after 9, while Alpha0 comes before Alpha1, so zero cannot be part of the run
    // above. Keypad0 is in the table for the same reason.
    if (s == SDL_SCANCODE_0)
        return KeyCode::Alpha0;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    for (const ScancodeKey& k : SCANCODES) {
        if (k.scancode == s)
            return k.key;
    }
    return KeyCode::None;
}

// Mouse buttons become KeyCodes so that they can pass through Key and share its held state;
// buttons beyond the five known ones become None.
KeyCode FromMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        case SDL_BUTTON_X1:
            return KeyCode::Mouse3;
        case SDL_BUTTON_X2:
            return KeyCode::Mouse4;
        default:
            return KeyCode::None;
    }
}

// MergePads calls this for each SDL button number and skips those that give None, so a button
// added here is merged without further changes.
KeyCode FromPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadSouth;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadEast;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadWest;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadNorth;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return KeyCode::GamepadGuide;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDpadRight;
        default:
            return KeyCode::None;
    }
}

// SDL's axis order matches GamepadAxis: left x/y, right x/y, left/right trigger.
constexpr int PAD_BUTTON_COUNT = SDL_CONTROLLER_BUTTON_MAX;

float PadAxisValue(Uint8 axis, Sint16 raw) {
    // Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp brings it back
    // to -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's sticks grow downwards; ours grow upwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY)
        return -v;
    return v;
}

}  // namespace

// The state behind the header's opaque pointer, which keeps SDL types out of the header.
struct SdlInputSource::Impl {
    // An open controller with its own last known buttons and axes. They are kept per pad because
    // MergePads needs all of them to work out the combined state.
    struct Pad {
        SDL_JoystickID instance = -1;
        SDL_GameController* controller = nullptr;
        std::array<bool, PAD_BUTTON_COUNT> buttons{};
        std::array<float, GAMEPAD_AXIS_COUNT> axes{};
    };
    // Ties SDL's pair of touch device and finger to the small id the engine sees. The last
    // position is kept because a cancelled touch must be reported with one, and losing focus
    // brings no coordinates.
    struct FingerSlot {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
        float x = 0.0f;  // last position in pixels
        float y = 0.0f;
    };

    // Events in the order they will be delivered by the next Poll.
    std::vector<InputEvent> pending;
    std::vector<Pad> pads;
    std::vector<FingerSlot> fingers;
    std::array<bool, KEY_CODE_COUNT> held{};  // keyboard and mouse keys only
    // The merged pad state last reported, against which MergePads compares to find changes. It is
    // separate from held, so LoseFocus does not release pad buttons.
    std::array<bool, KEY_CODE_COUNT> padHeld{};
    std::array<float, GAMEPAD_AXIS_COUNT> padAxes{};
    // Set when the constructor started the game controller subsystem; without it pads are not
    // opened and the destructor does not shut the subsystem down.
    bool padsReady = false;
    bool lockWarned = false;
    // Fallback size for events whose window SDL cannot find; SetWindowSize replaces it.
    int width = 1280;
    int height = 720;
    float motionX = 0.0f;
    float motionY = 0.0f;
    bool motionPending = false;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool pointerPending = false;

    // Starts from the fallback size and overwrites it only if video is running and the id names a
    // window.
    void Size(Uint32 windowId, int& w, int& h) const {
        w = width;
        h = height;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId))
            SDL_GetWindowSize(window, &w, &h);
    }

    // Motion is summed and the pointer's latest place kept; both go out before any button or
    // key event, so that a press happens where the pointer was.
    void FlushMotion() {
        if (motionPending)
            pending.push_back(InputEvent::MouseMove(motionX, motionY));
        if (pointerPending)
            pending.push_back(InputEvent::MouseAt(pointerX, pointerY));
        // Cleared so that a second flush without new motion adds nothing.
        motionPending = pointerPending = false;
        motionX = motionY = 0.0f;
    }

    // Stores the pointer position with y flipped to grow upwards. In a window 720 high, SDL's top
    // row 0 becomes 719 and its bottom row 719 becomes 0. Only the latest position survives until
    // the next flush.
    void Pointer(Uint32 windowId, Sint32 x, Sint32 y) {
        int w = 0, h = 0;
        Size(windowId, w, h);
        pointerX = static_cast<float>(x);
        pointerY = static_cast<float>(h - 1 - y);
        pointerPending = true;
    }

    // Reports a key only when its state changes. A second press, or a release of a key not held,
    // is dropped; the latter happens when the real release arrives after LoseFocus has already let
    // the key go.
    void Key(KeyCode key, bool down) {
        if (key == KeyCode::None || held[static_cast<std::size_t>(key)] == down)
            return;
        held[static_cast<std::size_t>(key)] = down;
        FlushMotion();
        pending.push_back(InputEvent::KeyChange(key, down));
    }

    // The returned pointer goes into the vector, so it is not valid after a pad is added or
    // removed.
    Pad* FindPad(SDL_JoystickID instance) {
        for (Pad& p : pads) {
            if (p.instance == instance)
                return &p;
        }
        return nullptr;
    }

    // All pads act as one: a button is held while any pad holds it, an axis reads the pad that
    // pushes it furthest.
    void MergePads() {
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
            const KeyCode key = FromPadButton(static_cast<Uint8>(b));
            if (key == KeyCode::None)
                continue;
            // With no pads left this stays false, which is how unplugging the last pad releases
            // its buttons.
            bool any = false;
            for (const Pad& p : pads)
                any = any || p.buttons[static_cast<std::size_t>(b)];
            if (padHeld[static_cast<std::size_t>(key)] != any) {
                padHeld[static_cast<std::size_t>(key)] = any;
                pending.push_back(InputEvent::KeyChange(key, any));
            }
        }
        for (int a = 0; a < GAMEPAD_AXIS_COUNT; ++a) {
            // Compares by size but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the earlier
            // pad wins, and without pads the axis returns to 0.
            float best = 0.0f;
            for (const Pad& p : pads) {
                const float v = p.axes[static_cast<std::size_t>(a)];
                if (std::fabs(v) > std::fabs(best))
                    best = v;
            }
            if (padAxes[static_cast<std::size_t>(a)] != best) {
                padAxes[static_cast<std::size_t>(a)] = best;
                pending.push_back(InputEvent::PadAxis(static_cast<GamepadAxis>(a), best));
            }
        }
    }

    // Opens the pad by device index, then identifies it by instance id. The index is only
    // meaningful for the added event, while later button, axis and removal events carry the
    // instance id.
    void PadAdded(int deviceIndex) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            DebugLog::Warning(
                std::string("Input: a gamepad was plugged in but could not be opened: ") +
                SDL_GetError());
            return;
        }
        const SDL_JoystickID instance =
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (FindPad(instance) != nullptr) {
            SDL_GameControllerClose(controller);  // already open: SDL reports pads present at start
            return;
        }
        Pad pad;
        pad.instance = instance;
        pad.controller = controller;
        pads.push_back(pad);
        pending.push_back(InputEvent::PadsConnected(static_cast<int>(pads.size())));
    }

    // Closes the controller before erasing its entry, since the entry holds the only pointer to it
    // here. MergePads must run after the erase, or the removed pad's buttons would still count as
    // held.
    void PadRemoved(SDL_JoystickID instance) {
        const auto it = std::find_if(pads.begin(), pads.end(),
                                     [&](const Pad& p) { return p.instance == instance; });
        if (it == pads.end())
            return;
        SDL_GameControllerClose(it->controller);
        pads.erase(it);
        MergePads();  // what the pad held is let go
        pending.push_back(InputEvent::PadsConnected(static_cast<int>(pads.size())));
    }

    // Finds the engine id of an SDL finger. Only a landing finger may create a slot; for others an
    // unknown finger gives -1.
    int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
        for (const FingerSlot& f : fingers) {
            if (f.touch == touch && f.finger == finger)
                return f.id;
        }
        if (!create)
            return -1;
        // Takes the lowest free id: with 0 and 1 in use, lifting finger 0 lets the next one have 0
        // again while 1 keeps its id.
        int id = 0;
        while (std::any_of(fingers.begin(), fingers.end(),
                           [&](const FingerSlot& f) { return f.id == id; }))
            ++id;
        fingers.push_back(FingerSlot{touch, finger, id, 0.0f, 0.0f});
        return id;
    }

    void OnFinger(const SDL_TouchFingerEvent& e, TouchPhase phase) {
        // Motion or lifting of a finger without a slot is ignored, for example one that LoseFocus
        // cancelled while it was still on the glass.
        const int id = FingerId(e.touchId, e.fingerId, phase == TouchPhase::Began);
        if (id < 0)
            return;
        int w = 0, h = 0;
        Size(e.windowID, w, h);
        // SDL gives touch positions as fractions of the window with y downwards. At a height of
        // 720, y = 0.25 becomes 0.75 * 720 = 540.
        const float x = e.x * static_cast<float>(w);
        const float y = (1.0f - e.y) * static_cast<float>(h);
        for (FingerSlot& f : fingers) {
            if (f.id == id) {
                f.x = x;
                f.y = y;
            }
        }
        FlushMotion();
        pending.push_back(InputEvent::TouchChange(id, phase, x, y));
        // The slot goes only after the event is queued, which frees its id for the next finger.
        if (phase == TouchPhase::Ended)
            std::erase_if(fingers, [&](const FingerSlot& f) { return f.id == id; });
    }

    // Releases held keys and mouse buttons and cancels touches, because their real releases may go
    // to another window and would otherwise leave them stuck. The loop starts at 1 to pass over
    // None.
    void LoseFocus() {
        for (int k = 1; k < KEY_CODE_COUNT; ++k) {
            if (held[static_cast<std::size_t>(k)])
                Key(static_cast<KeyCode>(k), false);
        }
        for (const FingerSlot& f : fingers)
            pending.push_back(InputEvent::TouchChange(f.id, TouchPhase::Cancelled, f.x, f.y));
        fingers.clear();
    }
};

// A failed start is only logged: keyboard, mouse and touch go on working without gamepads.
SdlInputSource::SdlInputSource() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        impl_->padsReady = true;
    } else {
        DebugLog::Warning(std::string("Input: gamepads are not available: ") + SDL_GetError());
    }
}

SdlInputSource::~SdlInputSource() {
    // After SDL_Quit (the window code may shut SDL down first) the pads are already gone.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    for (auto& pad : impl_->pads)
        SDL_GameControllerClose(pad.controller);
    impl_->pads.clear();
    // SDL counts subsystem starts, so this gives back just the one made by the constructor.
    if (impl_->padsReady)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::SetWindowSize(int width, int height) {
    // Keeps both sizes at 1 or more, also when a window reports 0.
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
}

int SdlInputSource::ConnectedGamepads() const {
    return static_cast<int>(impl_->pads.size());
}

// Window events are acted on but return false, as do unknown types and a null pointer. Recognised
// input returns true even when it is dropped, such as a key repeat or a mouse event made from a
// touch.
bool SdlInputSource::HandleEvent(const void* sdlEvent) {
    if (sdlEvent == nullptr)
        return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Impl& s = *impl_;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats sent while a key is held down are not new presses.
            if (e.key.repeat == 0)
                s.Key(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return true;  // made up from a touch; touches come as touches
            s.motionX += static_cast<float>(e.motion.xrel);
            // Subtracted because SDL's y grows downwards. Several motions before a flush add up:
            // xrel 3 and then 4 go out as one move of 7.
            s.motionY -= static_cast<float>(e.motion.yrel);
            s.motionPending = true;
            s.Pointer(e.motion.windowID, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return true;
            s.Pointer(e.button.windowID, e.button.x, e.button.y);
            // Flushes here although Key does so too, because Key returns early for an unknown
            // button or an unchanged state.
            s.FlushMotion();
            s.Key(FromMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return true;
            // SDL marks wheels with reversed scrolling as flipped; multiplying by -1 restores the
            // usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.FlushMotion();
            s.pending.push_back(InputEvent::Wheel(flip * static_cast<float>(e.wheel.x),
                                                  flip * static_cast<float>(e.wheel.y)));
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (s.padsReady)
                s.PadAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            s.PadRemoved(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The button number indexes the pad's array, so it is checked against the array's size
            // first. The axis case below does the same.
            if (Impl::Pad* pad = s.FindPad(e.cbutton.which);
                pad && e.cbutton.button < PAD_BUTTON_COUNT) {
                pad->buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
                s.MergePads();
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Impl::Pad* pad = s.FindPad(e.caxis.which);
                pad && e.caxis.axis < GAMEPAD_AXIS_COUNT) {
                pad->axes[e.caxis.axis] = PadAxisValue(e.caxis.axis, e.caxis.value);
                s.MergePads();
            }
            return true;
        case SDL_FINGERDOWN:
            s.OnFinger(e.tfinger, TouchPhase::Began);
            return true;
        case SDL_FINGERMOTION:
            s.OnFinger(e.tfinger, TouchPhase::Moved);
            return true;
        case SDL_FINGERUP:
            s.OnFinger(e.tfinger, TouchPhase::Ended);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                s.LoseFocus();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(e.window.data1, e.window.data2);
            }
            return false;
        default:
            return false;
    }
}

void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    // Sends motion that no later press or touch has flushed, so it arrives in this poll rather
    // than a later one.
    impl_->FlushMotion();
    for (InputEvent& e : impl_->pending)
        events.push_back(std::move(e));
    impl_->pending.clear();
}

void SdlInputSource::ApplyCursor(CursorLockMode lockState, bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const bool lock = lockState == CursorLockMode::Locked;
    // Warns only when locking fails, and only once, since ApplyCursor may be called many times.
    if (SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) != 0 && lock && !impl_->lockWarned) {
        // The cursor stays free, so the game still works; motion still turns the camera.
        DebugLog::Warning(std::string("Input: this video driver cannot hold the cursor: ") +
                          SDL_GetError());
        impl_->lockWarned = true;
    }
    // Without a focused window there is nothing to confine the cursor to, so the grab is left as
    // it is.
    if (SDL_Window* window = SDL_GetKeyboardFocus())
        SDL_SetWindowGrab(window, lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
