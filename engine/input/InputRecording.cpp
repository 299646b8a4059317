/*
 * Converts recorded input events to JSON and back, and stores them in files. Writing goes from
 * frames to events to one object per event; reading walks the same levels, checks each value and
 * appends the events it finds. The writer and the reader of a single event must be changed
 * together, since the reader recognises an event by the member names the writer chose. A recording
 * holds only frames that have something listed, in growing order of their number. Any fault while
 * reading leaves the recording empty.
 */
#include "engine/input/InputRecording.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/DebugLog.h"
#include "engine/input/InputJson.h"
#include "engine/input/KeyCodeSuggestion.h"

namespace engine {
namespace {

using nlohmann::json;
// Written in the order the members are given: the kind first ({"key": "W", "down": true}).
using ordered = nlohmann::ordered_json;

// A float as the double with its shortest text, so that files read 0.7, not 0.699999988079071,
// and read back to the same float.
double Num(float v) {
    // The shortest form of a float needs at most nine digits besides sign, point and exponent, so
    // it fits with room to spare and the error code can be ignored.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    (void)ec;
    // to_chars writes no terminating zero, so the text is copied into a string before strtod reads
    // it.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// The first member names the kind, and FromJsonObject looks for exactly these names.
ordered ToJsonObject(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Key:
            return {{"key", std::string(KeyCodeName(e.key))}, {"down", e.down}};
        case T::MouseMotion:
            return {{"mouse", {{"dx", Num(e.x)}, {"dy", Num(e.y)}}}};
        case T::MouseWheel:
            // The sideways part is written only when there is one; the reader takes a missing
            // wheelX as 0.
            if (Num(e.x) != 0.0f)
                return {{"mouse", {{"wheel", Num(e.y)}, {"wheelX", Num(e.x)}}}};
            return {{"mouse", {{"wheel", Num(e.y)}}}};
        case T::MousePosition:
            return {{"mouse", {{"x", Num(e.x)}, {"y", Num(e.y)}}}};
        case T::GamepadAxis:
            return {{"gamepad", std::string(GamepadAxisName(e.gamepadAxis))},
                    {"value", Num(e.value)}};
        case T::GamepadConnected:
            return {{"gamepads", e.id}};
        case T::Touch:
            return {{"touch",
                     {{"id", e.id},
                      {"phase", TouchPhaseName(e.phase)},
                      {"x", Num(e.x)},
                      {"y", Num(e.y)}}}};
        case T::NamedAxis:
            return {{"axis", e.name}, {"value", Num(e.value)}};
        case T::NamedButton:
            return {{"button", e.name}, {"down", e.down}};
    }
    // Only for a type outside the enumerators. FromJsonObject rejects an empty object as no input
    // event.
    return ordered::object();
}

// For an optional field that is absent this succeeds and leaves `out` alone, so the caller must
// preset the value it wants then. The error begins with the field name, which lets callers put
// "mouse/" or "touch/" in front.
bool Number(const json& obj, const char* field, float& out, std::string& error, bool required) {
    if (!obj.contains(field)) {
        if (required)
            error = std::string(field) + ": is missing";
        return !required;
    }
    const json& v = obj[field];
    // Asks for the type first, as get<double>() throws on a value that is not a number.
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        error = std::string(field) + ": expected a number, got " + ShownValue(v);
        return false;
    }
    out = v.get<float>();
    return true;
}

// `field` only names the event in the message; the member read is "down" in every case.
bool Flag(const json& obj, const char* field, bool& out, std::string& error) {
    if (!obj.contains("down") || !obj["down"].is_boolean()) {
        error = std::string(field) + ": needs \"down\": true or false";
        return false;
    }
    out = obj["down"].get<bool>();
    return true;
}

// Members an object may have besides the ones read; anything else is a misspelling.
bool OnlyMembers(const json& obj, std::initializer_list<const char*> allowed, std::string& error) {
    for (const auto& [key, value] : obj.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) {
            error = key + ": unknown member";
            return false;
        }
    }
    return true;
}

// The first kind found, in the order tested here, decides how the object is read. Events are
// appended only once everything needed has been checked, so `out` is unchanged when this returns
// false. Success can add from no event to three, because a mouse object may combine several.
bool FromJsonObject(const json& j, std::vector<InputEvent>& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object, got " + ShownValue(j);
        return false;
    }
    if (j.contains("key")) {
        const json& k = j["key"];
        std::optional<KeyCode> key =
            k.is_string() ? ParseKeyCode(k.get<std::string>()) : std::nullopt;
        // A key that parses to None is refused as well, since such an event would name no key.
        if (!key || *key == KeyCode::None) {
            error = "key: unknown key " + ShownValue(k) +
                    (k.is_string() ? KeyCodeSuggestion(k.get<std::string>()) : std::string());
            return false;
        }
        bool down = false;
        if (!Flag(j, "key", down, error))
            return false;
        out.push_back(InputEvent::KeyChange(*key, down));
        return true;
    }
    if (j.contains("axis")) {
        if (!j["axis"].is_string()) {
            error = "axis: expected a name, got " + ShownValue(j["axis"]);
            return false;
        }
        float value = 0.0f;
        if (!Number(j, "value", value, error, true))
            return false;
        out.push_back(InputEvent::AxisValue(j["axis"].get<std::string>(), value));
        return true;
    }
    if (j.contains("button")) {
        if (!j["button"].is_string()) {
            error = "button: expected a name, got " + ShownValue(j["button"]);
            return false;
        }
        bool down = false;
        if (!Flag(j, "button", down, error))
            return false;
        out.push_back(InputEvent::ButtonChange(j["button"].get<std::string>(), down));
        return true;
    }
    if (j.contains("mouse")) {
        // Motion, wheel and the pointer position in one object, delivered in that order; a
        // motion of (0, 0) or a wheel of 0 is no event.
        const json& m = j["mouse"];
        if (!m.is_object()) {
            error = "mouse: expected an object with dx, dy, wheel, x, y, got " + ShownValue(m);
            return false;
        }
        float dx = 0, dy = 0, wheel = 0, wheelX = 0, x = 0, y = 0;
        // One coordinate makes the other mandatory: {"x": 5} alone fails with "mouse/y: is
        // missing" rather than placing the pointer at y 0.
        const bool position = m.contains("x") || m.contains("y");
        // The chain stops at the first fault, so `error` describes that one and gets its prefix in
        // a single place.
        if (!OnlyMembers(m, {"dx", "dy", "wheel", "wheelX", "x", "y"}, error) ||
            !Number(m, "dx", dx, error, false) || !Number(m, "dy", dy, error, false) ||
            !Number(m, "wheel", wheel, error, false) ||
            !Number(m, "wheelX", wheelX, error, false) || !Number(m, "x", x, error, position) ||
            !Number(m, "y", y, error, position)) {
            error = "mouse/" + error;
            return false;
        }
        // For example, dx 3, wheel 1, x 10 and y 20 give a move by (3, 0), a wheel turn of (0, 1)
        // and a position of (10, 20). An object with only zero motion succeeds without adding an
        // event.
        if (dx != 0.0f || dy != 0.0f)
            out.push_back(InputEvent::MouseMove(dx, dy));
        if (wheel != 0.0f || wheelX != 0.0f)
            out.push_back(InputEvent::Wheel(wheelX, wheel));
        if (position)
            out.push_back(InputEvent::MouseAt(x, y));
        return true;
    }
    if (j.contains("pointer")) {  // the pointer position as older recordings wrote it
        const json& p = j["pointer"];
        float x = 0, y = 0;
        // Whatever Number reported is replaced below by one message that shows the whole value.
        if (!p.is_object() || !Number(p, "x", x, error, true) || !Number(p, "y", y, error, true)) {
            error = "pointer: expected {\"x\": number, \"y\": number}, got " + ShownValue(p);
            return false;
        }
        out.push_back(InputEvent::MouseAt(x, y));
        return true;
    }
    if (j.contains("touch")) {
        const json& t = j["touch"];
        if (!t.is_object()) {
            error = "touch: expected an object, got " + ShownValue(t);
            return false;
        }
        if (!OnlyMembers(t, {"id", "phase", "x", "y"}, error)) {
            error = "touch/" + error;
            return false;
        }
        // A phase that is missing, not a string or unknown ends up as nullopt, so one check covers
        // all three.
        const std::optional<TouchPhase> phase = t.contains("phase") && t["phase"].is_string()
                                                    ? ParseTouchPhase(t["phase"].get<std::string>())
                                                    : std::nullopt;
        if (!phase) {
            error = "touch/phase: unknown touch phase " +
                    (t.contains("phase") ? ShownValue(t["phase"]) : std::string("(none)")) +
                    " (began, moved, stationary, ended, cancelled)";
            return false;
        }
        // A single finger needs no id: it is 0 then.
        if (t.contains("id") && (!t["id"].is_number_integer() || t["id"].get<int>() < 0)) {
            error = "touch/id: expected a whole number >= 0, got " +
                    (t.contains("id") ? ShownValue(t["id"]) : std::string("nothing"));
            return false;
        }
        float x = 0, y = 0;
        // Both coordinates are required in every phase, ended and cancelled included.
        if (!Number(t, "x", x, error, true) || !Number(t, "y", y, error, true)) {
            error = "touch/" + error;
            return false;
        }
        out.push_back(
            InputEvent::TouchChange(t.contains("id") ? t["id"].get<int>() : 0, *phase, x, y));
        return true;
    }
    if (j.contains("gamepad") || j.contains("gamepadAxis")) {  // gamepadAxis: older recordings
        // Both spellings hold the axis name and share the "value" member, so only the lookup
        // differs.
        const json& a = j.contains("gamepad") ? j["gamepad"] : j["gamepadAxis"];
        std::optional<GamepadAxis> axis =
            a.is_string() ? ParseGamepadAxis(a.get<std::string>()) : std::nullopt;
        if (!axis) {
            error = "gamepadAxis: unknown axis " + ShownValue(a);
            return false;
        }
        float value = 0.0f;
        if (!Number(j, "value", value, error, true))
            return false;
        out.push_back(InputEvent::PadAxis(*axis, value));
        return true;
    }
    if (j.contains("gamepads")) {
        const json& g = j["gamepads"];
        // A count written as 2.0 is refused too, because JSON numbers with a fraction part are not
        // stored as integers.
        if (!g.is_number_integer() || g.get<int>() < 0) {
            error = "gamepads: expected a whole number >= 0, got " + ShownValue(g);
            return false;
        }
        out.push_back(InputEvent::PadsConnected(g.get<int>()));
        return true;
    }
    error = "not an input event: " + ShownValue(j);
    return false;
}

}  // namespace

// Frames without events are not stored, so frame numbers may have gaps. Only the last frame is
// compared: adding to 5, 5 and 7 gives two frames, the first holding both batches in order.
// Callers must pass indices that never go back, or FromJson will refuse the written file.
void InputRecording::Add(std::uint64_t index, const std::vector<InputEvent>& events) {
    if (events.empty())
        return;
    if (!frames_.empty() && frames_.back().index == index) {
        frames_.back().events.insert(frames_.back().events.end(), events.begin(), events.end());
        return;
    }
    frames_.push_back(Frame{index, events});
}

std::string InputRecording::EventToJson(const InputEvent& event) {
    return ToJsonObject(event).dump();
}

// Appends to `out` without clearing it, and leaves it unchanged on a fault.
bool InputRecording::EventsFromJson(std::string_view text, std::vector<InputEvent>& out,
                                    std::string& error) {
    json j;
    if (!ParseInputJson(text, j, error))
        return false;
    return FromJsonObject(j, out, error);
}

// Frames and events keep their stored order. The indent of 1 puts members on lines of their own,
// whereas EventToJson gives a single line.
std::string InputRecording::ToJson() const {
    ordered frames = ordered::array();
    for (const Frame& f : frames_) {
        ordered events = ordered::array();
        for (const InputEvent& e : f.events)
            events.push_back(ToJsonObject(e));
        frames.push_back({{"frame", f.index}, {"events", std::move(events)}});
    }
    return ordered{{"frames", std::move(frames)}}.dump(1);
}

// All or nothing: the old content goes first, and a single faulty event discards the frames read
// so far. This is stricter than the input configuration, which skips faulty entries and keeps the
// others.
bool InputRecording::FromJson(std::string_view text, std::string_view origin) {
    frames_.clear();
    // Logs, empties the recording and returns false, so each check can leave with one return
    // statement. An empty path, used for parse errors, drops the separator.
    auto fail = [&](const std::string& path, const std::string& reason) {
        DebugLog::Error(std::string(origin) + ": " + path + (path.empty() ? "" : ": ") + reason);
        frames_.clear();
        return false;
    };
    json root;
    if (std::string error; !ParseInputJson(text, root, error))
        return fail("", error);
    if (!root.is_object() || !root.contains("frames") || !root["frames"].is_array())
        return fail("/frames", "expected an array of frames");
    const json& frames = root["frames"];
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string path = "/frames/" + std::to_string(i);
        const json& f = frames[i];
        // The parser stores whole numbers from 0 up as unsigned, so this one test turns away
        // negative numbers, fractions and text.
        if (!f.is_object() || !f.contains("frame") || !f["frame"].is_number_unsigned())
            return fail(path + "/frame", "expected a frame number >= 0");
        if (!f.contains("events") || !f["events"].is_array())
            return fail(path + "/events", "expected an array of events");
        Frame frame;
        frame.index = f["frame"].get<std::uint64_t>();
        // Equal numbers fail as well: after frame 3 the next must be at least 4. The first frame
        // may have any number.
        if (!frames_.empty() && frame.index <= frames_.back().index)
            return fail(path + "/frame", "frame numbers must grow, got " + ShownValue(f["frame"]));
        const json& events = f["events"];
        for (std::size_t k = 0; k < events.size(); ++k) {
            std::string error;
            // Events go into the local frame, which joins the recording only after its whole list
            // has been read.
            if (!FromJsonObject(events[k], frame.events, error))
                return fail(path + "/events/" + std::to_string(k), error);
        }
        frames_.push_back(std::move(frame));
    }
    return true;
}

bool InputRecording::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        DebugLog::Error(path + ": cannot write the input recording");
        return false;
    }
    out << ToJson() << '\n';
    // Output is buffered, so a full disk may show only when it is flushed; testing the stream
    // before that could report success too early.
    out.flush();
    if (!out) {
        DebugLog::Error(path + ": writing the input recording failed");
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DebugLog::Error(path + ": cannot open the input recording");
        // Clears here too, so that a failed load leaves an empty recording whether the file could
        // not be opened or did not parse.
        frames_.clear();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path);
}

}  // namespace engine
