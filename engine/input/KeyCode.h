#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Every digital input the engine knows: keyboard keys, mouse buttons and gamepad buttons. Named
// axes and buttons bind to these; game code may also read them directly (Input::GetKey).
enum class KeyCode : std::uint16_t {
    None = 0,
    // Letters.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    // Digits of the top row.
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    Backslash,
    BackQuote,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    // Mouse buttons: left, right, middle, and the two side buttons.
    Mouse0,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    // Gamepad buttons by position (south = A on an Xbox pad, cross on a PlayStation pad). All
    // connected pads are merged into one.
    GamepadSouth,
    GamepadEast,
    GamepadWest,
    GamepadNorth,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadBack,
    GamepadStart,
    GamepadGuide,
    GamepadLeftStick,
    GamepadRightStick,
    GamepadDpadUp,
    GamepadDpadDown,
    GamepadDpadLeft,
    GamepadDpadRight,
    Count
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

// The key's name as configuration files and scenarios write it: "W", "Space", "LeftShift",
// "Alpha2", "Mouse0", "GamepadSouth".
std::string_view KeyCodeName(KeyCode key);
// Reads a key name. Case, spaces and underscores are ignored ("left shift" = "LeftShift"); a
// lone digit names the top-row digit ("2" = Alpha2); "Up"/"Down"/"Left"/"Right" name the arrows.
// Unknown names give nothing.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
