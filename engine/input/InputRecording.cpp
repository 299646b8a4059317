#include "engine/input/InputRecording.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DebugLog.h"
#include "engine/input/InputJson.h"

namespace engine {
namespace {

using nlohmann::json;

json ToJsonObject(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Key:
            return {{"key", std::string(KeyCodeName(e.key))}, {"down", e.down}};
        case T::MouseMotion:
            return {{"mouse", {{"dx", e.x}, {"dy", e.y}}}};
        case T::MouseWheel:
            if (e.x != 0.0f)
                return {{"mouse", {{"wheel", e.y}, {"wheelX", e.x}}}};
            return {{"mouse", {{"wheel", e.y}}}};
        case T::MousePosition:
            return {{"pointer", {{"x", e.x}, {"y", e.y}}}};
        case T::GamepadAxis:
            return {{"gamepadAxis", std::string(GamepadAxisName(e.gamepadAxis))},
                    {"value", e.value}};
        case T::GamepadConnected:
            return {{"gamepads", e.id}};
        case T::Touch:
            return {{"touch",
                     {{"id", e.id}, {"phase", TouchPhaseName(e.phase)}, {"x", e.x}, {"y", e.y}}}};
        case T::NamedAxis:
            return {{"axis", e.name}, {"value", e.value}};
        case T::NamedButton:
            return {{"button", e.name}, {"down", e.down}};
    }
    return json::object();
}

bool Number(const json& obj, const char* field, float& out, std::string& error, bool required) {
    if (!obj.contains(field)) {
        if (required)
            error = std::string(field) + ": missing";
        return !required;
    }
    const json& v = obj[field];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        error = std::string(field) + ": expected a number, got " + ShownValue(v);
        return false;
    }
    out = v.get<float>();
    return true;
}

bool Flag(const json& obj, const char* field, bool& out, std::string& error) {
    if (!obj.contains("down") || !obj["down"].is_boolean()) {
        error = std::string(field) + ": needs \"down\": true or false";
        return false;
    }
    out = obj["down"].get<bool>();
    return true;
}

bool ParsePhase(const std::string& text, TouchPhase& out) {
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                         TouchPhase::Ended, TouchPhase::Cancelled}) {
        if (text == TouchPhaseName(p)) {
            out = p;
            return true;
        }
    }
    if (text == "canceled") {
        out = TouchPhase::Cancelled;
        return true;
    }
    return false;
}

bool FromJsonObject(const json& j, std::vector<InputEvent>& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object, got " + ShownValue(j);
        return false;
    }
    if (j.contains("key")) {
        const json& k = j["key"];
        std::optional<KeyCode> key =
            k.is_string() ? ParseKeyCode(k.get<std::string>()) : std::nullopt;
        if (!key || *key == KeyCode::None) {
            error = "key: unknown key " + ShownValue(k);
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
        const json& m = j["mouse"];
        if (!m.is_object()) {
            error = "mouse: expected an object, got " + ShownValue(m);
            return false;
        }
        float dx = 0, dy = 0, wheel = 0, wheelX = 0;
        if (!Number(m, "dx", dx, error, false) || !Number(m, "dy", dy, error, false) ||
            !Number(m, "wheel", wheel, error, false) ||
            !Number(m, "wheelX", wheelX, error, false)) {
            error = "mouse/" + error;
            return false;
        }
        if (m.contains("dx") || m.contains("dy"))
            out.push_back(InputEvent::MouseMove(dx, dy));
        if (wheel != 0.0f || wheelX != 0.0f)
            out.push_back(InputEvent::Wheel(wheelX, wheel));
        return true;
    }
    if (j.contains("pointer")) {
        const json& p = j["pointer"];
        float x = 0, y = 0;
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
        TouchPhase phase = TouchPhase::Began;
        if (!t.contains("phase") || !t["phase"].is_string() ||
            !ParsePhase(t["phase"].get<std::string>(), phase)) {
            error = "touch/phase: expected began, moved, stationary, ended or cancelled, got " +
                    (t.contains("phase") ? ShownValue(t["phase"]) : std::string("nothing"));
            return false;
        }
        if (!t.contains("id") || !t["id"].is_number_integer() || t["id"].get<int>() < 0) {
            error = "touch/id: expected a whole number >= 0, got " +
                    (t.contains("id") ? ShownValue(t["id"]) : std::string("nothing"));
            return false;
        }
        float x = 0, y = 0;
        if (!Number(t, "x", x, error, true) || !Number(t, "y", y, error, true)) {
            error = "touch/" + error;
            return false;
        }
        out.push_back(InputEvent::TouchChange(t["id"].get<int>(), phase, x, y));
        return true;
    }
    if (j.contains("gamepadAxis")) {
        const json& a = j["gamepadAxis"];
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

bool InputRecording::EventsFromJson(std::string_view text, std::vector<InputEvent>& out,
                                    std::string& error) {
    json j;
    if (!ParseInputJson(text, j, error))
        return false;
    return FromJsonObject(j, out, error);
}

std::string InputRecording::ToJson() const {
    json frames = json::array();
    for (const Frame& f : frames_) {
        json events = json::array();
        for (const InputEvent& e : f.events)
            events.push_back(ToJsonObject(e));
        frames.push_back({{"frame", f.index}, {"events", std::move(events)}});
    }
    return json{{"frames", std::move(frames)}}.dump(1);
}

bool InputRecording::FromJson(std::string_view text, std::string_view origin) {
    frames_.clear();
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
        if (!f.is_object() || !f.contains("frame") || !f["frame"].is_number_unsigned())
            return fail(path + "/frame", "expected a frame number >= 0");
        if (!f.contains("events") || !f["events"].is_array())
            return fail(path + "/events", "expected an array of events");
        Frame frame;
        frame.index = f["frame"].get<std::uint64_t>();
        if (!frames_.empty() && frame.index <= frames_.back().index)
            return fail(path + "/frame", "frame numbers must grow, got " + ShownValue(f["frame"]));
        const json& events = f["events"];
        for (std::size_t k = 0; k < events.size(); ++k) {
            std::string error;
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
        frames_.clear();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path);
}

}  // namespace engine
