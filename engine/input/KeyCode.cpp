/*
 * Translates between KeyCode values and their text names. KeyCodeName indexes a table by the
 * enum's number, while ParseKeyCode reduces the given text to a folded form and compares it with
 * the same table, folded entry by entry, then with a short list of aliases. Both directions share
 * one table, so a name that KeyCodeName returns for a key parses back to that key.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Indexed by the KeyCode number, so the entries must stand in the order of the enum. A key added
// in the middle of the enum needs its name at the same place here, or the later keys get their
// neighbour's name.
constexpr std::array<std::string_view, KEY_CODE_COUNT> NAMES = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Escape",
    "Return",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Semicolon",
    "Quote",
    "Comma",
    "Period",
    "Slash",
    "Backslash",
    "BackQuote",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "Mouse3",
    "Mouse4",
    "GamepadSouth",
    "GamepadEast",
    "GamepadWest",
    "GamepadNorth",
    "GamepadLeftShoulder",
    "GamepadRightShoulder",
    "GamepadBack",
    "GamepadStart",
    "GamepadGuide",
    "GamepadLeftStick",
    "GamepadRightStick",
    "GamepadDpadUp",
    "GamepadDpadDown",
    "GamepadDpadLeft",
    "GamepadDpadRight",
};

// Lower case without spaces, underscores or dashes.
std::string Fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-')
            continue;
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

struct Alias {
    std::string_view name;
    KeyCode key;
};
// Compared with already folded text, so names here must be lower case without spaces, underscores
// or dashes.
constexpr Alias ALIASES[] = {
    {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},   {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow}, {"enter", KeyCode::Return},     {"esc", KeyCode::Escape},
    {"shift", KeyCode::LeftShift},  {"lshift", KeyCode::LeftShift}, {"rshift", KeyCode::RightShift},
    {"ctrl", KeyCode::LeftControl}, {"alt", KeyCode::LeftAlt},      {"spacebar", KeyCode::Space},
};

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Count and anything above it lie outside the table and read as "None".
    if (i < 0 || i >= KEY_CODE_COUNT)
        return "None";
    return NAMES[static_cast<std::size_t>(i)];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    const std::string folded = Fold(name);
    if (folded.empty())
        return std::nullopt;
    // A lone digit matches no table name: "2" gives Alpha0 + 2 = Alpha2.
    if (folded.size() == 1 && folded[0] >= '0' && folded[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (folded[0] - '0'));
    // "None" is in the table too, so it yields KeyCode::None, not an empty result.
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        if (Fold(NAMES[static_cast<std::size_t>(i)]) == folded)
            return static_cast<KeyCode>(i);
    }
    for (const Alias& alias : ALIASES) {
        if (alias.name == folded)
            return alias.key;
    }
    return std::nullopt;
}

}  // namespace engine
