#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/ScenarioFile.h"
#include "engine/input/InputRecording.h"

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

// A play session recorded as a scenario file (`tarnwick record`). The session runs under the
// conditions a scenario sets, so that `tarnwick scenario` or `tarnwick replay` of the file gives
// the same frames: a fixed frame delta, the seeded random generator, the calendar date frozen at
// the start, an empty key-value store in memory (the player's saved progress is neither read nor
// changed), and the scene's own physics step. Every input event the world's input system
// receives between Begin and End becomes a timeline entry through the ScenarioRecorder, and so
// does the size of the screen (at the start and after each resize: the camera's aspect and
// pointer positions depend on it); the
// probes are what a designer wants to compare between runs: the player's position, rotation,
// grounded flag and speed when the scene has a "Player", and the main camera's position.
class SessionRecording {
public:
    // Every frame of a recorded session advances exactly this many seconds (s).
    static constexpr float FRAME_DELTA = 1.0f / 60.0f;
    // Seconds between probe lines of the scenario.
    static constexpr double PROBE_EVERY = 0.1;
    // The seed of the random generator for the session.
    static constexpr std::uint32_t SEED = 1;

    SessionRecording();
    ~SessionRecording();
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // Before the session's first frame, in the world that will run it (which must have an input
    // system and the build list): seeds, freezes the date, swaps in the memory store, loads
    // `scene` (a name or scene file; empty: build index 0), chooses the probes and starts
    // recording input. False with `error` when the scene does not load or there is no input.
    bool Begin(engine::World& world, const std::string& scene, std::string& error);
    // After the last frame, while the world still runs: stops recording, puts the process-wide
    // store back, and builds the scenario, whose duration covers every frame run since Begin.
    // Safe to call twice; the destructor ends a recording still running (so the world must
    // outlive it).
    void End();
    bool Recording() const { return world_ != nullptr; }
    // The scenario (complete after End).
    const engine::ScenarioFile& Scenario() const { return scenario_; }
    // Frames run between Begin and End.
    std::uint64_t Frames() const { return frames_; }
    // Writes the scenario file; false with `error` when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;

private:
    struct ScreenWatch;

    engine::World* world_ = nullptr;
    ScreenWatch* screen_ = nullptr;  // owned by the world
    engine::ScenarioFile header_;
    engine::ScenarioFile scenario_;
    engine::InputRecording input_;
    std::uint64_t startFrame_ = 0;
    std::uint64_t frames_ = 0;
    std::unique_ptr<engine::KeyValueStore> playerStore_;
};
