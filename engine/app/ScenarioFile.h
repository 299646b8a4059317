#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"

namespace engine {

// One entry of a scenario's timeline. Input kinds (key .. gamepads) are what a recorded play
// session consists of; the others poke the game directly.
struct ScenarioEvent {
    enum class Kind {
        Key,       // keyboard, mouse or pad key `name` down/up, through the input configuration
        Axis,      // named axis `name` held at `value`, as from a stick (0 lets go)
        Button,    // named button `name` down/up, as from a pad
        Mouse,     // mouse motion (dx, dy pixels, y up), wheel notches, optional pointer position
        Touch,     // finger `touchId` reaches `phase` at (x, y) pixels, origin lower left
        Gamepad,   // gamepad axis `name` ("LeftX", "RightTrigger", ...) reads `value`
        Gamepads,  // `value` gamepads are connected
        Set,       // registered field `name` ("Path:Type.field" or "Path.position") = `valueJson`
        Call,      // registered method `name` ("Path:Type.Method") with the `valueJson` array
        Date,      // the local calendar date becomes `date`
        Load,      // load scene `name` (a name or a file), or the build index `buildIndex`
        Screen,    // the screen the game draws into becomes `width` x `height` pixels
    };
    double t = 0.0;  // seconds from the start of the run
    Kind kind = Kind::Key;
    // Input kinds: the event itself, in the JSON form recordings use too (one entry of a file
    // that carries mouse motion, wheel and position becomes up to three events of equal t).
    InputEvent input;
    std::string name;       // set, call: the target; load: the scene
    int buildIndex = -1;    // load by build index when >= 0
    std::string valueJson;  // set: the value; call: the arguments array ("[]" when none)
    engine::Date date;
    int width = 0, height = 0;  // screen: pixels, 1..16384
    // Where the event sits in its file ("events[3]"), for messages. Not compared.
    std::string where;

    friend bool operator==(const ScenarioEvent& a, const ScenarioEvent& b);
    // The kind as the file writes it ("key", "axis", ...).
    static const char* KindName(Kind kind);
    // The scenario kind of an input event.
    static Kind KindOf(const InputEvent& event);
    // Key .. Gamepads: the kinds that carry an input event.
    static bool IsInput(Kind kind);
};

// A scenario file: the scene to run, the fixed clock, the timeline of events, the probes to print.
// Parse checks the structure (kinds, members, value ranges); names of objects, types and fields
// are checked against the running scene by the ScenarioRunner.
struct ScenarioFile {
    static constexpr float DEFAULT_FRAME_DELTA = 1.0f / 60.0f;  // s
    // Limits of a run; a file past them is refused (a run of 10^19 frames, or a sampling
    // interval of 1e-300 s, would never end).
    static constexpr float MIN_FRAME_DELTA = 1e-4f;  // s, for frameDelta and fixedDelta
    static constexpr double MAX_DURATION = 86400.0;  // s, for duration and event times
    static constexpr double MAX_FRAMES = 1e7;        // duration / frameDelta
    static constexpr double MIN_EVERY = 1e-3;        // s, unless 0 (every frame)
    static constexpr std::size_t MAX_EVENTS = 100000;
    static constexpr std::size_t MAX_PROBES = 1000;

    std::string scene;  // name or file; empty when the scene is given by build index
    int sceneBuildIndex = -1;
    std::uint32_t seed = 0;
    float frameDelta = DEFAULT_FRAME_DELTA;  // s, unscaled, every frame; [1e-4, 1]
    float fixedDelta = 0.0f;                 // s; 0 = the scene's own physics step
    double duration = 0.0;                   // s of frames to run
    std::string store = "memory";            // "memory" or the path of a store file
    engine::Date date;                       // the calendar date at the start
    std::vector<ScenarioEvent> events;       // sorted by t; equal times keep file order
    std::vector<std::string> probes;
    double every = 0.0;  // s between probe lines; 0 = after every frame

    // The file the scenario came from (for messages and relative store paths); may be empty.
    std::string origin;

    // Reads scenario JSON. On a fault returns false with `error` naming the origin, the JSON path
    // and the reason ("run.json: events[2]: unknown event kind (no key, axis, ... member)").
    static bool Parse(std::string_view text, std::string_view origin, ScenarioFile& out,
                      std::string& error);
    static bool Load(const std::string& path, ScenarioFile& out, std::string& error);
    // Writes the scenario back in the file format (Parse(ToJson()) gives an equal scenario).
    std::string ToJson() const;

    // Index of the first frame (0-based) before which an event at `t` is applied: events land
    // between frames, at the first frame start that is not earlier than `t`.
    std::uint64_t FrameOf(double t) const;
};

}  // namespace engine
