/*
 * Supplies the game's named bindings and merges JSON overrides into them. Defaults fills the table
 * through small builders, one per kind of entry; an override file goes from disk to text, then to
 * a JSON tree, then entry by entry through a reader that checks each field and logs faults with
 * their JSON path. Accepted entries gather in a separate list, and the live table is touched only
 * after the whole list has been read. The order of entries in the table is the order in which Find
 * returns them.
 */
#include "engine/input/InputConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DebugLog.h"
#include "engine/input/InputJson.h"
#include "engine/input/KeyCodeSuggestion.h"

namespace engine {
namespace {

using nlohmann::json;

// Digital buttons ramp so fast that GetAxis on a button reads like GetAxisRaw.
constexpr float BUTTON_RATE = 1000.0f;
// Typical worn-stick drift stays inside this.
constexpr float STICK_DEAD_ZONE = 0.19f;
// Mouse motion per pixel and wheel step per notch.
constexpr float MOUSE_SENSITIVITY = 0.1f;
// Triggers zoom like a slowly turned wheel.
constexpr float TRIGGER_ZOOM_SENSITIVITY = 0.03f;

// Two opposing directions with up to two keys each; pass KeyCode::None for an unused alternative.
// Snap is turned on here, while the struct default and Button leave it off.
InputAxisSettings KeyAxis(std::string name, KeyCode positive, KeyCode negative, KeyCode altPositive,
                          KeyCode altNegative) {
    InputAxisSettings a;
    a.name = std::move(name);
    a.type = InputAxisType::Keys;
    a.positiveKey = positive;
    a.negativeKey = negative;
    a.altPositiveKey = altPositive;
    a.altNegativeKey = altNegative;
    a.gravity = 3.0f;
    a.sensitivity = 3.0f;
    a.snap = true;
    return a;
}

// Has no negative keys, so the value only runs between 0 and 1. At a rate of 1000 per second a 60
// Hz frame allows a step of about 16, far beyond that range, so one frame is enough to reach
// either end.
InputAxisSettings Button(std::string name, KeyCode key, KeyCode altKey) {
    InputAxisSettings a;
    a.name = std::move(name);
    a.type = InputAxisType::Keys;
    a.positiveKey = key;
    a.altPositiveKey = altKey;
    a.gravity = BUTTON_RATE;
    a.sensitivity = BUTTON_RATE;
    return a;
}

// For mouse, wheel and gamepad entries. Mouse and wheel callers leave axis and deadZone at their
// defaults, which match the struct's own. Gravity is set to 0 since it only concerns keys.
InputAxisSettings Analog(std::string name, InputAxisType type, float sensitivity,
                         GamepadAxis axis = GamepadAxis::LeftX, float deadZone = 0.001f,
                         bool invert = false) {
    InputAxisSettings a;
    a.name = std::move(name);
    a.type = type;
    a.gamepadAxis = axis;
    a.sensitivity = sensitivity;
    a.deadZone = deadZone;
    a.invert = invert;
    a.gravity = 0.0f;
    return a;
}

const char* TypeName(InputAxisType type) {
    switch (type) {
        case InputAxisType::Keys:
            return "keys";
        case InputAxisType::MouseX:
            return "mouseX";
        case InputAxisType::MouseY:
            return "mouseY";
        case InputAxisType::MouseWheel:
            return "wheel";
        case InputAxisType::Gamepad:
            return "gamepad";
    }
    // Reached only for a value outside the enumerators; every enumerator returns inside the
    // switch.
    return "keys";
}

// Compares against TypeName, so the spellings live in one place. A new type must be added to this
// list as well as to that switch, or files cannot name it. The match is exact, case included, and
// `out` keeps its value when nothing matches.
bool ParseType(const std::string& text, InputAxisType& out) {
    for (InputAxisType t : {InputAxisType::Keys, InputAxisType::MouseX, InputAxisType::MouseY,
                            InputAxisType::MouseWheel, InputAxisType::Gamepad}) {
        if (text == TypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

// Reads one element of the "axes" array. It keeps only a view of the origin, so that text must
// outlive the reader; the path is built per entry and therefore owned.
class EntryReader {
public:
    EntryReader(std::string_view origin, std::string path)
        : origin_(origin), path_(std::move(path)) {}

    // Returns false every time so that callers can write `ok = Fail(...) && ok`. Fail has to stand
    // on the left: with `ok && Fail(...)` a second fault in the same entry would be skipped by
    // short-circuiting and never logged.
    bool Fail(const std::string& field, const std::string& reason) {
        DebugLog::Error(std::string(origin_) + ": " + path_ + "/" + field + ": " + reason);
        return false;
    }

    // Carries on after a fault so that one load reports all faulty fields of the entry. When it
    // returns false, `a` may be half filled and must be dropped.
    bool Read(const json& j, InputAxisSettings& a) {
        if (!j.is_object()) {
            DebugLog::Error(std::string(origin_) + ": " + path_ + ": expected an object, got " +
                            ShownValue(j));
            return false;
        }
        bool ok = true;
        // A missing name can't be noticed by the loop below, which sees only members that are
        // present, so the name is judged here and merely copied there.
        if (!j.contains("name"))
            ok = Fail("name", "every entry needs a name") && ok;
        else if (!j["name"].is_string() || j["name"].get<std::string>().empty())
            ok = Fail("name", "expected a non-empty text, got " + ShownValue(j["name"])) && ok;
        for (const auto& [field, value] : j.items()) {
            if (field == "name") {
                // A name of another type has already been reported above; it is skipped here so
                // that it isn't logged twice.
                if (value.is_string())
                    a.name = value.get<std::string>();
            } else if (field == "type") {
                if (!value.is_string() || !ParseType(value.get<std::string>(), a.type))
                    ok = Fail(field, "unknown type " + ShownValue(value) +
                                         " (keys, mouseX, mouseY, wheel, gamepad)") &&
                         ok;
            } else if (field == "positive" || field == "negative" || field == "altPositive" ||
                       field == "altNegative") {
                // The enclosing condition admits just four field names, so the last branch can
                // only be altNegative.
                KeyCode& key = field == "positive"      ? a.positiveKey
                               : field == "negative"    ? a.negativeKey
                               : field == "altPositive" ? a.altPositiveKey
                                                        : a.altNegativeKey;
                if (!value.is_string()) {
                    ok = Fail(field, "expected a key name, got " + ShownValue(value)) && ok;
                } else if (auto k = ParseKeyCode(value.get<std::string>())) {
                    key = *k;
                } else {
                    ok = Fail(field, "unknown key " + ShownValue(value) +
                                         KeyCodeSuggestion(value.get<std::string>())) &&
                         ok;
                }
            } else if (field == "gamepadAxis") {
                if (!value.is_string()) {
                    ok = Fail(field, "expected an axis name, got " + ShownValue(value)) && ok;
                } else if (auto ax = ParseGamepadAxis(value.get<std::string>())) {
                    a.gamepadAxis = *ax;
                } else {
                    ok = Fail(field, "unknown gamepad axis " + ShownValue(value) +
                                         " (LeftX, LeftY, RightX, RightY, LeftTrigger, "
                                         "RightTrigger)") &&
                         ok;
                }
            } else if (field == "gravity" || field == "sensitivity" || field == "deadZone") {
                float& f = field == "gravity"       ? a.gravity
                           : field == "sensitivity" ? a.sensitivity
                                                    : a.deadZone;
                // The type test comes first because get<double>() throws on a value that is not a
                // number.
                if (!value.is_number() || !std::isfinite(value.get<double>())) {
                    ok = Fail(field, "expected a number, got " + ShownValue(value)) && ok;
                } else if (field != "sensitivity" && value.get<double>() < 0.0) {
                    ok = Fail(field, "must not be negative, got " + ShownValue(value)) && ok;
                } else {
                    f = value.get<float>();
                }
            } else if (field == "snap" || field == "invert") {
                if (!value.is_boolean())
                    ok = Fail(field, "expected true or false, got " + ShownValue(value)) && ok;
                else
                    (field == "snap" ? a.snap : a.invert) = value.get<bool>();
            } else {
                // A misspelt field fails the whole entry; otherwise the intended setting would
                // silently stay at its default.
                ok = Fail(field, "unknown field (with " + ShownValue(value) +
                                     "); the fields are name, type, positive, negative, "
                                     "altPositive, altNegative, gamepadAxis, gravity, "
                                     "sensitivity, deadZone, snap, invert") &&
                     ok;
            }
        }
        return ok;
    }

private:
    std::string_view origin_;
    std::string path_;
};

}  // namespace

// Several entries under one name let keys, D-pad and stick serve it together. An entry holds at
// most two keys per direction, which is why the D-pad gets its own next to the letter and arrow
// keys.
InputConfig InputConfig::Defaults() {
    InputConfig c;
    using K = KeyCode;
    using T = InputAxisType;
    using G = GamepadAxis;
    c.Add(KeyAxis("Horizontal", K::D, K::A, K::RightArrow, K::LeftArrow));
    c.Add(KeyAxis("Horizontal", K::GamepadDpadRight, K::GamepadDpadLeft, K::None, K::None));
    c.Add(Analog("Horizontal", T::Gamepad, 1.0f, G::LeftX, STICK_DEAD_ZONE));
    c.Add(KeyAxis("Vertical", K::W, K::S, K::UpArrow, K::DownArrow));
    c.Add(KeyAxis("Vertical", K::GamepadDpadUp, K::GamepadDpadDown, K::None, K::None));
    c.Add(Analog("Vertical", T::Gamepad, 1.0f, G::LeftY, STICK_DEAD_ZONE));
    c.Add(Analog("Mouse X", T::MouseX, MOUSE_SENSITIVITY));
    c.Add(Analog("Mouse X", T::Gamepad, 1.0f, G::RightX, STICK_DEAD_ZONE));
    c.Add(Analog("Mouse Y", T::MouseY, MOUSE_SENSITIVITY));
    c.Add(Analog("Mouse Y", T::Gamepad, 1.0f, G::RightY, STICK_DEAD_ZONE));
    c.Add(Analog("Mouse ScrollWheel", T::MouseWheel, MOUSE_SENSITIVITY));
    c.Add(
        Analog("Mouse ScrollWheel", T::Gamepad, TRIGGER_ZOOM_SENSITIVITY, G::RightTrigger, 0.05f));
    // The left trigger is the inverted twin of the right one, so the two pull the same axis in
    // opposite directions.
    c.Add(Analog("Mouse ScrollWheel", T::Gamepad, TRIGGER_ZOOM_SENSITIVITY, G::LeftTrigger, 0.05f,
                 true));
    c.Add(Button("Crouch", K::C, K::GamepadEast));
    c.Add(Button("Sprint", K::LeftShift, K::GamepadLeftStick));
    c.Add(Button("Grab", K::E, K::GamepadWest));
    c.Add(Button("Light Walk", K::LeftAlt, K::GamepadRightStick));
    c.Add(Button("Jump", K::Space, K::GamepadSouth));
    return c;
}

// The pointers refer into `axes`, so adding or removing entries can leave them dangling; use them
// before the table changes.
std::vector<const InputAxisSettings*> InputConfig::Find(std::string_view name) const {
    std::vector<const InputAxisSettings*> out;
    for (const InputAxisSettings& a : axes) {
        if (a.name == name)
            out.push_back(&a);
    }
    return out;
}

// Keeps the order of the remaining entries. `name` must not view the name of an entry in `axes`,
// since erasing moves those strings while they are still being compared.
void InputConfig::Remove(std::string_view name) {
    std::erase_if(axes, [&](const InputAxisSettings& a) { return a.name == name; });
}

// The path also serves as the origin in messages. An empty file yields empty text, which is not
// valid JSON, so it fails in the parser and changes nothing.
bool InputConfig::LoadOverrides(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DebugLog::Error(path + ": cannot open the input configuration; the defaults stay");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadOverridesFromText(text.str(), path);
}

// False does not mean that nothing changed. If the second of three entries is faulty, the first
// and third still take effect and the result is false; only a parse error or a missing or mistyped
// "axes" array leaves the table as it was.
bool InputConfig::LoadOverridesFromText(std::string_view text, std::string_view origin) {
    json root;
    std::string error;
    if (!ParseInputJson(text, root, error)) {
        DebugLog::Error(std::string(origin) + ": " + error +
                        "; the input configuration keeps its current bindings");
        return false;
    }
    if (!root.is_object() || !root.contains("axes") || !root["axes"].is_array()) {
        // The object test must come first, because indexing an array or a number by a member name
        // throws.
        const std::string found = !root.is_object()       ? ", got " + ShownValue(root)
                                  : root.contains("axes") ? ", got " + ShownValue(root["axes"])
                                                          : " (the file has none)";
        DebugLog::Error(std::string(origin) + ": /axes: expected an array of axis entries" + found +
                        "; nothing changed");
        return false;
    }
    bool ok = true;
    // Unknown top-level members turn the result to false but do not stop the axes from being read.
    for (const auto& [field, value] : root.items()) {
        if (field != "axes") {
            DebugLog::Error(std::string(origin) + ": /" + field + ": unknown field (with " +
                            ShownValue(value) + "), ignored; the file has only \"axes\"");
            ok = false;
        }
    }
    std::vector<InputAxisSettings> read;
    const json& list = root["axes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Starts from the struct defaults, not from the binding being replaced. A "Jump" entry
        // that gives only a positive key thus ramps at 3 per second, not at the 1000 of the
        // default button.
        InputAxisSettings entry;
        entry.gravity = 3.0f;
        EntryReader reader(origin, "/axes/" + std::to_string(i));
        if (reader.Read(list[i], entry))
            read.push_back(std::move(entry));
        else
            ok = false;
    }
    // Replace whole names, so a file that lists "Jump" once does not keep the default pad button.
    for (const InputAxisSettings& entry : read)
        Remove(entry.name);
    // Adding waits until all removals are done. In a single loop, the second of two "Jump" entries
    // in the file would delete the first. A name whose entries were all faulty is not in `read`,
    // so it keeps its current bindings.
    for (InputAxisSettings& entry : read)
        axes.push_back(std::move(entry));
    return ok;
}

}  // namespace engine
