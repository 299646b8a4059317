/*
 * Reads scenarios from JSON text and writes them back. Parse works in three stages: a nesting
 * check on the raw text, the JSON parse, then ParseRoot, which checks the members and sends each
 * timeline entry through ParseEntry. The helpers report a bad value by throwing Fault with the
 * member's path, and Parse turns that into one message and resets the result. Input entries are
 * read a second time by InputRecording, so one entry can become several events. ToJson and the
 * parser share the kind names, and FrameOf turns seconds into frame numbers.
 */
#include "engine/app/ScenarioFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/ScenarioJson.h"
#include "engine/core/TextFile.h"
#include "engine/input/InputRecording.h"
#include "engine/scenefile/JsonText.h"
#include "engine/scenefile/internal/JsonPreview.h"

namespace engine {

using nlohmann::json;
namespace sj = scenario_json;

// `where` is left out, so equal events from different places in a file compare equal. `valueJson`
// is compared as text: 1 and 1.0 differ.
bool operator==(const ScenarioEvent& a, const ScenarioEvent& b) {
    return a.t == b.t && a.kind == b.kind && a.input == b.input && a.name == b.name &&
           a.buildIndex == b.buildIndex && a.valueJson == b.valueJson && a.date == b.date &&
           a.width == b.width && a.height == b.height;
}

// Decides which of two routes an event takes. The kinds listed here are read and written by
// InputRecording and carry their content in `input`; the others use name, valueJson, date and the
// remaining fields. An input kind that is not listed falls to the default and takes the second
// route.
bool ScenarioEvent::IsInput(Kind kind) {
    switch (kind) {
        case Kind::Key:
        case Kind::Axis:
        case Kind::Button:
        case Kind::Mouse:
        case Kind::Touch:
        case Kind::Gamepad:
        case Kind::Gamepads:
            return true;
        default:
            return false;
    }
}

// Several input types can share a kind: motion, position and wheel are all `mouse` in a file, and
// `input` keeps the exact type.
ScenarioEvent::Kind ScenarioEvent::KindOf(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Key:
            return Kind::Key;
        case InputEvent::Type::NamedAxis:
            return Kind::Axis;
        case InputEvent::Type::NamedButton:
            return Kind::Button;
        case InputEvent::Type::MouseMotion:
        case InputEvent::Type::MousePosition:
        case InputEvent::Type::MouseWheel:
            return Kind::Mouse;
        case InputEvent::Type::Touch:
            return Kind::Touch;
        case InputEvent::Type::GamepadAxis:
            return Kind::Gamepad;
        case InputEvent::Type::GamepadConnected:
            return Kind::Gamepads;
    }
    // Reached only when no case matches. Without a default label the compiler can warn about an
    // enumerator that has no case.
    return Kind::Key;
}

// These strings are the member names of the file format: ParseEvent looks for them to find an
// entry's kind and ToJson writes them. Changing one makes existing scenarios unreadable.
const char* ScenarioEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::Key:
            return "key";
        case Kind::Axis:
            return "axis";
        case Kind::Button:
            return "button";
        case Kind::Mouse:
            return "mouse";
        case Kind::Touch:
            return "touch";
        case Kind::Gamepad:
            return "gamepad";
        case Kind::Gamepads:
            return "gamepads";
        case Kind::Set:
            return "set";
        case Kind::Call:
            return "call";
        case Kind::Date:
            return "date";
        case Kind::Load:
            return "load";
        case Kind::Screen:
            return "screen";
    }
    return "key";
}

namespace {

using Kind = ScenarioEvent::Kind;
// ParseEvent searches an entry for these kinds only, so a new kind has to be added here to be
// recognised. The error text there lists the same names by hand.
constexpr Kind ALL_KINDS[] = {Kind::Key,   Kind::Axis,    Kind::Button,   Kind::Mouse,
                              Kind::Touch, Kind::Gamepad, Kind::Gamepads, Kind::Set,
                              Kind::Call,  Kind::Date,    Kind::Load,     Kind::Screen};
// Largest screen side a scenario may give (pixels).
constexpr long long MAX_SCREEN_SIDE = 16384;

// Thrown inside the parser only, caught by Parse: carries the JSON path and the reason.
struct Fault {
    // Dotted and indexed, as in events[3].touch.id; empty when the document as a whole is at
    // fault.
    std::string path;
    // Continues the sentence that the path begins, such as "must not be empty".
    std::string reason;
};

std::string Shown(const json& value) {
    return json_text::Preview(value, 60);
}

// Paths are for messages: a member name of a megabyte is cut to a readable length.
std::string Join(const std::string& path, std::string_view member) {
    const std::string shown = json_text::Cut(member);
    // An empty path is the root: Join("", "seed") gives seed, Join("events[2]", "t") gives
    // events[2].t.
    return path.empty() ? shown : path + "." + shown;
}

// Refuses unknown members, so a misspelt optional one is reported and does not quietly fall back
// to its default. Callers make sure first that `object` is a JSON object.
void CheckMembers(const json& object, const std::string& path,
                  std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string list;
            for (std::string_view a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            throw Fault{Join(path, key), "unknown member (expected one of: " + list + ")"};
        }
    }
}

// Only an absent member takes `fallback`. One that is present must be a number, so null is a fault
// and does not count as missing.
double Number(const json& object, const std::string& path, std::string_view member, double fallback,
              bool required = false) {
    auto it = object.find(member);
    if (it == object.end()) {
        if (required)
            throw Fault{Join(path, member), "is missing"};
        return fallback;
    }
    if (!it->is_number())
        throw Fault{Join(path, member), "must be a number, not " + Shown(*it)};
    const double v = it->get<double>();
    // A NaN would pass later tests of the form v < 0, so callers rely on it being stopped here.
    if (!std::isfinite(v))
        throw Fault{Join(path, member), "must be a finite number"};
    return v;
}

float FloatNumber(const json& object, const std::string& path, std::string_view member,
                  float fallback, bool required = false) {
    const double v = Number(object, path, member, fallback, required);
    // Tested as a double, because converting a value outside float's range is undefined: Number
    // lets 1e39 through and this refuses it. A fallback is a float already and cannot fail here,
    // so object[member] in the message exists.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw Fault{Join(path, member), "is out of range: " + Shown(object[member])};
    return static_cast<float>(v);
}

long long Integer(const json& object, const std::string& path, std::string_view member,
                  long long fallback, long long min, long long max) {
    auto it = object.find(member);
    if (it == object.end())
        return fallback;
    // A number written as 1.0 is refused too, since the library stores it as floating point.
    if (!it->is_number_integer())
        throw Fault{Join(path, member), "must be a whole number, not " + Shown(*it)};
    // An unsigned value is capped at max + 1 before the cast, so one too large for long long fails
    // the range test and does not wrap. For the seed, 18446744073709551615 becomes 4294967296, one
    // above the limit. `max` must be non-negative and below the largest long long.
    const long long v =
        it->is_number_unsigned()
            ? static_cast<long long>(std::min<unsigned long long>(
                  it->get<unsigned long long>(), static_cast<unsigned long long>(max) + 1))
            : it->get<long long>();
    if (v < min || v > max)
        throw Fault{Join(path, member), "must be in [" + std::to_string(min) + ", " +
                                            std::to_string(max) + "], not " + Shown(*it)};
    return v;
}

// There is no fallback: the member is required, and 0 or 1 do not pass for false or true.
bool Boolean(const json& object, const std::string& path, std::string_view member) {
    auto it = object.find(member);
    if (it == object.end())
        throw Fault{Join(path, member), "is missing"};
    if (!it->is_boolean())
        throw Fault{Join(path, member), "must be true or false, not " + Shown(*it)};
    return it->get<bool>();
}

// Takes the value itself and not its parent, so it also serves array elements; the caller passes
// the finished path.
std::string Text(const json& value, const std::string& path) {
    if (!value.is_string())
        throw Fault{path, "must be a string, not " + Shown(value)};
    std::string text = value.get<std::string>();
    if (text.empty())
        throw Fault{path, "must not be empty"};
    return text;
}

// 2024 and 2000 are leap years, 1900 is not.
bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

Date ParseDate(const json& value, const std::string& path) {
    // A value of another type becomes empty text, so one test and one message cover both cases.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    Date d;
    char tail = 0;
    // sscanf alone is too lenient: it takes one-digit months and days. The fixed length and dash
    // positions rule those out, and %c catches leftovers: "2024-01-5x" has ten characters but
    // gives four conversions, not three.
    if (!value.is_string() || text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3 ||
        text[4] != '-' || text[7] != '-')
        throw Fault{path, "must be a date \"YYYY-MM-DD\", not " + Shown(value)};
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes DAYS, so the order of these tests matters. 2024-02-29
    // passes, 2023-02-29 does not.
    const bool valid = d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
                       d.day <= DAYS[d.month - 1] + (d.month == 2 && LeapYear(d.year) ? 1 : 0);
    if (!valid)
        throw Fault{path, "is no calendar date: " + Shown(value)};
    return d;
}

// A scene given by name, by file or by build index.
void ParseSceneRef(const json& value, const std::string& path, std::string& name, int& index) {
    // Name and index exclude each other: an index clears the name, a name sets the index to -1.
    // ToJson tests for index >= 0 to choose the form it writes.
    if (value.is_number_integer()) {
        const long long v = value.get<long long>();
        // An unsigned number too large for long long comes out negative and is refused here as
        // well.
        if (v < 0 || v > 100000)
            throw Fault{path, "build index must be 0 or more, not " + Shown(value)};
        index = static_cast<int>(v);
        name.clear();
        return;
    }
    if (!value.is_string())
        throw Fault{path, "must be a scene name, file or build index, not " + Shown(value)};
    name = Text(value, path);
    index = -1;
}

// Checks one entry and fills in its event. For input kinds the results of Boolean, FloatNumber and
// Integer are dropped on purpose: the calls are there for their faults, and ParseEntry has the
// values read by InputRecording. For the other kinds the returned event is complete.
ScenarioEvent ParseEvent(const json& e, const std::string& path) {
    if (!e.is_object())
        throw Fault{path, "must be an object, not " + Shown(e)};
    ScenarioEvent ev;
    ev.where = path;
    ev.t = Number(e, path, "t", 0.0, true);
    if (ev.t < 0.0)
        throw Fault{Join(path, "t"), "must not be negative"};
    if (ev.t > ScenarioFile::MAX_DURATION)
        throw Fault{Join(path, "t"), "must be at most 86400 seconds (a day)"};
    int kinds = 0;
    // Goes through the whole list to count matches: an entry with both `key` and `axis` gives 2
    // and is refused below. `ev.kind` holds the last match, which is used only when it is the sole
    // one.
    for (Kind k : ALL_KINDS) {
        if (e.contains(ScenarioEvent::KindName(k))) {
            ev.kind = k;
            ++kinds;
        }
    }
    if (kinds == 0) {
        throw Fault{path,
                    "unknown event kind: it has none of the members key, axis, button, mouse, "
                    "touch, gamepad, gamepads, set, call, date, load, screen"};
    }
    if (kinds > 1)
        throw Fault{path, "has more than one event kind; use one event per entry"};
    const std::string kindPath = Join(path, ScenarioEvent::KindName(ev.kind));
    const json& body = e[ScenarioEvent::KindName(ev.kind)];
    // Each case begins with the members its kind allows, so `down` on an axis event is a fault.
    // `comment` is accepted everywhere and its content is ignored.
    switch (ev.kind) {
        case Kind::Key:
        case Kind::Button:
            CheckMembers(e, path, {"t", ScenarioEvent::KindName(ev.kind), "down", "comment"});
            ev.name = Text(body, kindPath);
            Boolean(e, path, "down");
            break;
        case Kind::Axis:
        case Kind::Gamepad:
            CheckMembers(e, path, {"t", ScenarioEvent::KindName(ev.kind), "value", "comment"});
            ev.name = Text(body, kindPath);
            FloatNumber(e, path, "value", 0.0f, true);
            break;
        case Kind::Gamepads:
            CheckMembers(e, path, {"t", "gamepads", "comment"});
            // The fallback is not reached, since this member is what selected the case.
            Integer(e, path, "gamepads", 0, 0, 16);
            break;
        case Kind::Mouse:
            CheckMembers(e, path, {"t", "mouse", "comment"});
            if (!body.is_object())
                throw Fault{kindPath, "must be an object with dx, dy, wheel, x, y"};
            // Only the names are checked here; the types of the values are left to the reader in
            // ParseEntry.
            CheckMembers(body, kindPath, {"dx", "dy", "wheel", "wheelX", "x", "y"});
            break;
        case Kind::Touch:
            CheckMembers(e, path, {"t", "touch", "comment"});
            if (!body.is_object())
                throw Fault{kindPath, "must be an object with id, phase, x, y"};
            CheckMembers(body, kindPath, {"id", "phase", "x", "y"});
            Integer(body, kindPath, "id", 0, 0, 63);
            // `phase` must be present, while `id` may be left out; what `phase` says is judged by
            // the input reader.
            if (!body.contains("phase"))
                throw Fault{Join(kindPath, "phase"), "is missing"};
            break;
        case Kind::Set:
            CheckMembers(e, path, {"t", "set", "value", "comment"});
            ev.name = Text(body, kindPath);
            if (!e.contains("value"))
                throw Fault{Join(path, "value"), "is missing"};
            // Kept as compact JSON text, because the type of the target is not known here. Any
            // JSON value is accepted, null included.
            ev.valueJson = e["value"].dump();
            break;
        case Kind::Call:
            CheckMembers(e, path, {"t", "call", "args", "comment"});
            ev.name = Text(body, kindPath);
            if (e.contains("args") && !e["args"].is_array())
                throw Fault{Join(path, "args"), "must be an array, not " + Shown(e["args"])};
            // Missing `args` and an empty array come out the same.
            ev.valueJson = e.contains("args") ? e["args"].dump() : "[]";
            break;
        case Kind::Date:
            CheckMembers(e, path, {"t", "date", "comment"});
            ev.date = ParseDate(body, kindPath);
            break;
        case Kind::Load:
            CheckMembers(e, path, {"t", "load", "comment"});
            ParseSceneRef(body, kindPath, ev.name, ev.buildIndex);
            break;
        case Kind::Screen: {
            CheckMembers(e, path, {"t", "screen", "comment"});
            // Defined before the shape of `body` is checked but called only after it, so elements
            // 0 and 1 exist by then.
            const auto side = [&](std::size_t i) {
                const json& v = body[i];
                if (!v.is_number_integer() || v.get<long long>() < 1 ||
                    v.get<long long>() > MAX_SCREEN_SIDE)
                    throw Fault{kindPath + "[" + std::to_string(i) + "]",
                                "must be a whole number of pixels in [1, " +
                                    std::to_string(MAX_SCREEN_SIDE) + "], not " + Shown(v)};
                return static_cast<int>(v.get<long long>());
            };
            if (!body.is_array() || body.size() != 2)
                throw Fault{kindPath, "must be [width, height] in pixels, not " + Shown(body)};
            ev.width = side(0);
            ev.height = side(1);
            break;
        }
    }
    return ev;
}

// An entry of the timeline: input kinds are read by the one reader of input events (the same as
// recordings), after the scenario's own checks of members and ranges; the rest as above.
void ParseEntry(const json& e, const std::string& path, std::vector<ScenarioEvent>& out) {
    // ParseEvent runs for input kinds too, so the scenario's own limits, such as touch ids up to
    // 63, hold before the shared reader sees the entry.
    ScenarioEvent ev = ParseEvent(e, path);
    if (!ScenarioEvent::IsInput(ev.kind)) {
        out.push_back(std::move(ev));
        return;
    }
    // `t` and `comment` belong to the scenario, so the reader gets a copy without them.
    json body = e;
    body.erase("t");
    body.erase("comment");
    std::vector<InputEvent> input;
    std::string error;
    if (!InputRecording::EventsFromJson(body.dump(), input, error)) {
        // The reader's errors have the form "member: reason", with slashes inside the member. For
        // events[3], "touch/phase: bad" becomes the path events[3].touch.phase with the reason
        // "bad". Text without ": " is taken whole as the reason.
        const std::size_t colon = error.find(": ");
        std::string member = colon == std::string::npos ? "" : error.substr(0, colon);
        for (char& c : member)
            c = c == '/' ? '.' : c;
        // "key: unknown key ..." is a fault of the entry itself; "touch/phase: ..." of a member.
        const bool ofEntry =
            colon == std::string::npos || member == ScenarioEvent::KindName(ev.kind);
        throw Fault{ofEntry ? path : Join(path, member),
                    colon == std::string::npos ? error : error.substr(colon + 2)};
    }
    // The copies share the entry's time, kind and path and differ in `input`. The name is cleared
    // because the content now sits in `input`, and operator== compares both.
    for (const InputEvent& i : input) {
        ScenarioEvent one = ev;
        one.input = i;
        one.name.clear();
        out.push_back(std::move(one));
    }
}

// Fills `out` member by member and throws at the first fault, which leaves it partly filled; Parse
// resets it then.
void ParseRoot(const json& root, ScenarioFile& out) {
    if (!root.is_object())
        throw Fault{"", "the scenario must be a JSON object, not " + Shown(root)};
    CheckMembers(root, "",
                 {"scene", "seed", "frameDelta", "fixedDelta", "duration", "store", "date",
                  "events", "probes", "every", "description"});
    if (!root.contains("scene"))
        throw Fault{"scene", "is missing"};
    ParseSceneRef(root["scene"], "scene", out.scene, out.sceneBuildIndex);
    // The upper limit is the largest 32-bit value, so the cast loses nothing.
    out.seed = static_cast<std::uint32_t>(Integer(root, "", "seed", 0, 0, 0xffffffffLL));
    constexpr float MIN_DELTA = ScenarioFile::MIN_FRAME_DELTA;
    out.frameDelta = FloatNumber(root, "", "frameDelta", ScenarioFile::DEFAULT_FRAME_DELTA);
    // DEFAULT_FRAME_DELTA has to lie within this range: the message reads the member from `root`,
    // where it exists only if the file gave it.
    if (!(out.frameDelta >= MIN_DELTA && out.frameDelta <= 1.0f))
        throw Fault{"frameDelta",
                    "must be in [0.0001, 1] seconds, not " + Shown(root["frameDelta"])};
    out.fixedDelta = FloatNumber(root, "", "fixedDelta", 0.0f);
    // 0 stands for "not given", so the range applies only when the member is present, and an
    // explicit 0 is refused. ToJson follows this by writing the member only above 0.
    if (root.contains("fixedDelta") && !(out.fixedDelta >= MIN_DELTA && out.fixedDelta <= 1.0f))
        throw Fault{"fixedDelta",
                    "must be in [0.0001, 1] seconds, not " + Shown(root["fixedDelta"])};
    out.duration = Number(root, "", "duration", 0.0, true);
    if (out.duration < 0.0)
        throw Fault{"duration", "must not be negative"};
    if (out.duration > ScenarioFile::MAX_DURATION)
        throw Fault{"duration",
                    "must be at most 86400 seconds (a day), not " + Shown(root["duration"])};
    // Duration and frame length can each be in range and still be too much together: 86400 s in
    // frames of 0.0001 s would be 864 million frames. At 1/60 s the same day is 5184000 frames and
    // passes. The check on frameDelta above rules out a division by zero.
    if (out.duration / static_cast<double>(out.frameDelta) > ScenarioFile::MAX_FRAMES)
        throw Fault{"duration",
                    "runs more than 10000000 frames of frameDelta; use fewer seconds "
                    "or longer frames"};
    // `store` and `date` keep the defaults of ScenarioFile when absent.
    if (root.contains("store"))
        out.store = Text(root["store"], "store");
    if (root.contains("date"))
        out.date = ParseDate(root["date"], "date");
    // Unlike fixedDelta, an explicit 0 is allowed here and means the same as leaving the member
    // out.
    out.every = Number(root, "", "every", 0.0);
    if (out.every < 0.0)
        throw Fault{"every", "must not be negative"};
    if (out.every > 0.0 && out.every < ScenarioFile::MIN_EVERY)
        throw Fault{"every", "must be 0 (every frame) or at least 0.001 seconds, not " +
                                 Shown(root["every"])};
    if (root.contains("events")) {
        const json& events = root["events"];
        if (!events.is_array())
            throw Fault{"events", "must be an array, not " + Shown(events)};
        // The limit counts entries of the file; `out.events` can end up longer, since ParseEntry
        // may append several events for one entry.
        if (events.size() > ScenarioFile::MAX_EVENTS)
            throw Fault{"events", "has " + std::to_string(events.size()) +
                                      " entries; at most 100000 are allowed"};
        for (std::size_t i = 0; i < events.size(); ++i)
            ParseEntry(events[i], "events[" + std::to_string(i) + "]", out.events);
        // Entries may stand in any order in the file. The sort must be stable: events with equal
        // times keep their file order, so a key pressed and released at t = 1.5 is not turned
        // round, and events split from one entry stay in sequence.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.t < b.t; });
    }
    if (root.contains("probes")) {
        const json& probes = root["probes"];
        if (!probes.is_array())
            throw Fault{"probes", "must be an array of strings, not " + Shown(probes)};
        if (probes.size() > ScenarioFile::MAX_PROBES)
            throw Fault{"probes", "has " + std::to_string(probes.size()) +
                                      " entries; at most 1000 are allowed"};
        for (std::size_t i = 0; i < probes.size(); ++i)
            out.probes.push_back(Text(probes[i], "probes[" + std::to_string(i) + "]"));
    }
}

// With no origin a message starts directly with the member's path.
std::string Prefix(std::string_view origin) {
    return origin.empty() ? std::string() : std::string(origin) + ": ";
}

}  // namespace

bool ScenarioFile::Parse(std::string_view text, std::string_view origin, ScenarioFile& out,
                         std::string& error) {
    // `out` is reset before anything is read, so neither `text` nor `origin` may point into it.
    // After a failure it holds defaults and the origin only.
    out = ScenarioFile();
    out.origin = std::string(origin);
    json root;
    {
        // Nesting first: the parser and every walk over its values recurse.
        std::vector<json_text::Step> steps;
        std::size_t offset = 0;
        if (!json_text::CheckDepth(text, json_text::MAX_DEPTH, steps, offset)) {
            std::string path;
            // Rebuilds the path to the value that is too deep, in the same form as the paths of
            // Fault.
            for (const json_text::Step& s : steps)
                path = s.isKey ? Join(path, json_text::Cut(s.key))
                               : path + "[" + std::to_string(s.index) + "]";
            std::size_t line = 1, column = 1;
            json_text::LineAndColumn(text, offset, line, column);
            // The keys are cut one by one, but many levels still add up, so the whole path is cut
            // as well.
            path = json_text::Cut(path, json_text::MAX_PATH_SHOWN);
            error = Prefix(origin) + (path.empty() ? "" : path + ": ") + "nested deeper than " +
                    std::to_string(json_text::MAX_DEPTH) + " levels (line " + std::to_string(line) +
                    ", column " + std::to_string(column) + ")";
            return false;
        }
    }
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Report a line and column instead of a byte offset. A number beyond the range of a
        // double ("1e400") is an out_of_range error without a position: find its token.
        std::size_t byte = std::string_view::npos;
        std::string what = e.what();
        if (const auto* parse = dynamic_cast<const json::parse_error*>(&e)) {
            // The library counts bytes from 1 while the text is indexed from 0: byte 5 becomes
            // offset 4. A 0 stays 0, as subtracting would wrap.
            byte = parse->byte > 0 ? parse->byte - 1 : 0;
            if (auto colon = what.rfind(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
            what = json_text::CutQuoted(what);
        } else {
            const std::string token = json_text::QuotedToken(what);
            byte = json_text::FindToken(text, token);
            what = "the number " + json_text::Cut(token) + " is beyond the range of a double";
        }
        std::size_t line = 1, column = 1;
        if (byte != std::string_view::npos)
            json_text::LineAndColumn(text, byte, line, column);
        error = Prefix(origin) + "malformed JSON" +
                (byte == std::string_view::npos
                     ? std::string()
                     : " at line " + std::to_string(line) + ", column " + std::to_string(column)) +
                ": " + what;
        return false;
    }
    try {
        ParseRoot(root, out);
    } catch (const Fault& fault) {
        error = Prefix(origin) + (fault.path.empty() ? "" : fault.path + ": ") + fault.reason;
        // `out` may already hold events read before the fault. The origin is copied first because
        // the reset wipes it.
        const std::string keep = out.origin;
        out = ScenarioFile();
        out.origin = keep;
        return false;
    }
    return true;
}

// The path doubles as the origin, so parse errors begin with it too. If the file cannot be read,
// `out` stays as it was, whereas a failure in Parse resets it.
bool ScenarioFile::Load(const std::string& path, ScenarioFile& out, std::string& error) {
    std::string text, why;
    if (!ReadTextFile(path, text, why)) {
        error = path + ": " + why;
        return false;
    }
    return Parse(text, path, out, error);
}

namespace {
// Compact JSON with a space after each separator, as the rest of the file is written.
std::string Spaced(const std::string& compact) {
    std::string out;
    out.reserve(compact.size() + compact.size() / 4);
    // Separators inside strings are content and stay untouched: {"a":"b,c"} becomes {"a": "b,c"}.
    bool inString = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        out += c;
        if (inString) {
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < compact.size())
                out += compact[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':') {
            out += ' ';
        }
    }
    return out;
}

// The zero padding gives the ten characters ParseDate demands: 7 March 2024 is 2024-03-07. Years
// above 9999 would not fit that form.
std::string DateText(const Date& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}
}  // namespace

// Builds the text by hand to fix the order and layout of the members. `description` and `comment`
// are accepted when reading but not stored, so they do not come back.
std::string ScenarioFile::ToJson() const {
    std::string out = "{\n  \"scene\": ";
    if (sceneBuildIndex >= 0)
        out += std::to_string(sceneBuildIndex);
    else
        sj::AppendString(out, scene);
    out += ",\n  \"seed\": " + std::to_string(seed) + ", \"frameDelta\": ";
    sj::AppendFloat(out, frameDelta);
    if (fixedDelta > 0.0f) {
        out += ", \"fixedDelta\": ";
        sj::AppendFloat(out, fixedDelta);
    }
    out += ", \"duration\": ";
    sj::AppendDouble(out, duration);
    out += ",\n  \"store\": ";
    sj::AppendString(out, store);
    out += ", \"date\": \"" + DateText(date) + "\",\n  \"events\": [";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ScenarioEvent& e = events[i];
        out += i == 0 ? "\n    {\"t\": " : ",\n    {\"t\": ";
        sj::AppendDouble(out, e.t);
        // EventToJson returns a whole object. Without its opening brace its members join the
        // object begun with "t", and its own closing brace ends the entry, so `continue` skips the
        // one added below.
        if (ScenarioEvent::IsInput(e.kind)) {
            // {"key":"W","down":true} -> , "key": "W", "down": true}
            out += ", " + Spaced(InputRecording::EventToJson(e.input).substr(1));
            continue;
        }
        out += ", \"";
        out += ScenarioEvent::KindName(e.kind);
        out += "\": ";
        switch (e.kind) {
            // These kinds were written above and do not get here; the cases keep the switch free
            // of a default.
            case Kind::Key:
            case Kind::Axis:
            case Kind::Button:
            case Kind::Mouse:
            case Kind::Touch:
            case Kind::Gamepad:
            case Kind::Gamepads:
                break;
            case Kind::Set:
                sj::AppendString(out, e.name);
                // Inserted as it stands, so it must be valid JSON already. ParseEvent gets it from
                // dump(); code that builds events itself has to supply the same. Only `args` has a
                // stand-by for empty text.
                out += ", \"value\": " + e.valueJson;
                break;
            case Kind::Call:
                sj::AppendString(out, e.name);
                out += ", \"args\": " + (e.valueJson.empty() ? std::string("[]") : e.valueJson);
                break;
            case Kind::Date:
                out += "\"" + DateText(e.date) + "\"";
                break;
            case Kind::Load:
                if (e.buildIndex >= 0)
                    out += std::to_string(e.buildIndex);
                else
                    sj::AppendString(out, e.name);
                break;
            case Kind::Screen:
                out += "[" + std::to_string(e.width) + ", " + std::to_string(e.height) + "]";
                break;
        }
        out += "}";
    }
    // With no events the bracket closes on the same line.
    out += events.empty() ? "],\n  \"probes\": [" : "\n  ],\n  \"probes\": [";
    for (std::size_t i = 0; i < probes.size(); ++i) {
        out += i == 0 ? "" : ", ";
        sj::AppendString(out, probes[i]);
    }
    out += "],\n  \"every\": ";
    sj::AppendDouble(out, every);
    out += "\n}\n";
    return out;
}

// Gives the first frame at or after t, rounding up: with frames of 0.1 s, t = 0.25 is 2.5 frames
// and lands on frame 3.
std::uint64_t ScenarioFile::FrameOf(double t) const {
    // A thousandth of a frame of slack: 1.0 s at 1/60 s frames is frame 60, not 61.
    const double frames = std::ceil(t / static_cast<double>(frameDelta) - 1e-3);
    // Parse keeps runs far below this; a scenario built in code is clamped, not cast past range.
    constexpr double LAST = 9.0e18;
    // Written as a negation so that NaN, as from 0 / 0, gives frame 0 just as negative times do.
    if (!(frames > 0.0))
        return 0;
    return frames >= LAST ? static_cast<std::uint64_t>(LAST) : static_cast<std::uint64_t>(frames);
}

}  // namespace engine
