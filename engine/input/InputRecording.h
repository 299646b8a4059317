#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// The input of a play session, frame by frame, as the InputSystem received it. Played back by a
// ReplayInputSource with the same frame deltas, it gives the same frames again.
class InputRecording {
public:
    struct Frame {
        // Frames since the recording started; the first recorded frame is 0.
        std::uint64_t index = 0;
        std::vector<InputEvent> events;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // Appends the events of frame `index` (frames without events are not stored).
    void Add(std::uint64_t index, const std::vector<InputEvent>& events);
    const std::vector<Frame>& Frames() const { return frames_; }
    bool Empty() const { return frames_.empty(); }
    void Clear() { frames_.clear(); }

    // JSON text: {"frames": [{"frame": 3, "events": [{"key": "W", "down": true}, ...]}, ...]}.
    std::string ToJson() const;
    // Reads ToJson's text. Faults are logged with `origin`, the JSON path and the value, and the
    // recording is left empty; returns false then.
    bool FromJson(std::string_view json, std::string_view origin);
    bool Save(const std::string& path) const;
    bool Load(const std::string& path);

    // The one JSON form of an input event, used by recordings and scenario files alike:
    // {"key": "W", "down": true}, {"axis": "Horizontal", "value": 0.7},
    // {"button": "Jump", "down": true}, {"mouse": {"dx": 5, "dy": 0}}, {"mouse": {"wheel": 1}},
    // {"mouse": {"x": 10, "y": 20}}, {"touch": {"id": 0, "phase": "began", "x": 120, "y": 80}},
    // {"gamepad": "LeftX", "value": 0.5}, {"gamepads": 1}. Extra fields (such as "t") are left
    // to the caller. A mouse object with motion, wheel and position gives up to three events.
    // Older spellings still read: "pointer" for the position, "gamepadAxis", "canceled".
    static std::string EventToJson(const InputEvent& event);
    // Reads one such object; on a fault returns false with `error` naming the field and value.
    static bool EventsFromJson(std::string_view json, std::vector<InputEvent>& out,
                               std::string& error);

    friend bool operator==(const InputRecording&, const InputRecording&) = default;

private:
    std::vector<Frame> frames_;
};

}  // namespace engine
