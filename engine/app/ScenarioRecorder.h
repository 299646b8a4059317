#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/app/ScenarioFile.h"

namespace engine {

struct InputEvent;
class InputRecording;

// Turns a play session's input into a scenario: each input event becomes a timeline entry at the
// start time of the frame that polled it, so that running the scenario with the same frame delta
// delivers every event to the same frame again. The scene, seed, deltas, date and probes come
// from the scenario given at construction.
class ScenarioRecorder {
public:
    explicit ScenarioRecorder(ScenarioFile header);

    // The events frame `frameIndex` (0 = the first frame of the session) received.
    void AddFrame(std::uint64_t frameIndex, std::span<const InputEvent> events);
    // Every frame of a recording.
    void Add(const InputRecording& recording);
    // Frame `frameIndex` saw a screen of `width` x `height` pixels (the first frame, and after a
    // resize): a `screen` entry, placed before the input of that frame (both land before it).
    void AddScreen(std::uint64_t frameIndex, int width, int height);
    // The session ran `frameCount` frames, the last ones perhaps without input: the duration
    // covers them all, so that the scenario runs exactly that many frames.
    void CoverFrames(std::uint64_t frameCount);
    // The scenario so far; its duration covers at least every recorded frame.
    const ScenarioFile& Scenario() const { return scenario_; }
    // Writes the scenario file; false with `error` when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;

    // One input event as a timeline entry at time `t`.
    static ScenarioEvent EventOf(const InputEvent& event, double t);

private:
    ScenarioFile scenario_;
};

}  // namespace engine
