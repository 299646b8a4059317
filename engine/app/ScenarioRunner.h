#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/ScenarioFile.h"
#include "engine/app/ScenarioInput.h"

namespace engine {

class TypeRegistry;
class World;

// Runs a scenario headless and deterministically: a fresh world, the scene, fixed frame and
// physics deltas, the seeded global random generator, the calendar date of the file, and a store
// in memory (or the file the scenario names). Before each frame the events due by then are
// applied; after it the probes are printed when a sample is due. Output, one JSON object a line:
//   {"t": 0.5, "frame": 30, "Player.position": [0, 1, 0], ...}   probe samples (t = 0 first)
//   {"t": 0.5, "log": "...", "level": "error"}                   debug-log lines, as they happen
//   {"summary": true, "t": 8, "frames": 480, "wallSeconds": 0.4, "startupSeconds": 0.05,
//    "errors": 0, "warnings": 0}
// `startupSeconds` is the time from the start of the process's work (see SetStartTime; else the
// start of the run) to the first frame: world prepared, scene loaded, content it uses made.
// Faults of the scenario (unknown scene, object, type, field, method, key name, a value of the
// wrong kind) stop the run with a message on the error stream and exit code 2; the summary line
// then carries the message as "fault".
class ScenarioRunner {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_SETUP_FAILED = 1;  // the world could not be prepared
    static constexpr int EXIT_BAD_SCENARIO = 2;

    // Prepares the fresh world before the scene loads: engine systems, build list, scene-file
    // loader, builders of scenes made in code. False with `error` when that fails.
    using WorldSetup = std::function<bool(World& world, std::string& error)>;
    // Makes the input bridge for a world (null: input events are refused).
    using InputFactory = std::function<std::unique_ptr<ScenarioInput>(World& world)>;

    struct Result {
        int exitCode = EXIT_OK;
        std::uint64_t frames = 0;
        int errors = 0;    // error lines in the debug log during the run
        int warnings = 0;  // warning lines
        double wallSeconds = 0.0;
        double startupSeconds = 0.0;  // to the first frame (to the end when there is none)
        std::string fault;            // the scenario fault when exitCode is EXIT_BAD_SCENARIO

        friend bool operator==(const Result&, const Result&) = default;
    };

    // A world that someone else owns and drives, such as a window's (`tarnwick replay`): the run
    // uses `world` instead of a fresh one, and `step` runs one frame of exactly `frameDelta`
    // seconds in it (window events, the world's frame, drawing). `step` returning false (the
    // window was closed) ends the run early: the summary follows, with no fault. A host world
    // serves one run; the setup, when set, is applied to it as to a fresh world.
    struct Host {
        World* world = nullptr;
        std::function<bool(float frameDelta)> step;
    };

    explicit ScenarioRunner(const TypeRegistry& registry);
    ~ScenarioRunner();
    // Movable, so that a runner set up by a factory function is returned by value.
    ScenarioRunner(ScenarioRunner&&) = default;

    void SetWorldSetup(WorldSetup setup) { setup_ = std::move(setup); }
    void SetInputFactory(InputFactory factory) { inputFactory_ = std::move(factory); }
    void SetHost(Host host) { host_ = std::move(host); }
    // Called after every frame with the run's clock and its duration (s): a command shows
    // progress with it.
    using Progress = std::function<void(double t, double duration)>;
    void SetProgress(Progress progress) { progress_ = std::move(progress); }
    // Where start-up is measured from, such as the moment the command began (before the game's
    // types and content were registered). Unset: the start of each run.
    void SetStartTime(std::chrono::steady_clock::time_point start) { startTime_ = start; }

    // Needs no World to exist yet (it makes its own and destroys it before returning).
    Result Run(const ScenarioFile& scenario, std::ostream& out, std::ostream& err);
    // Parses scenario text (or reads the file) first: a malformed file gives EXIT_BAD_SCENARIO
    // with the parser's message and no output lines.
    Result RunText(std::string_view text, std::string_view origin, std::ostream& out,
                   std::ostream& err);
    Result RunFile(const std::string& path, std::ostream& out, std::ostream& err);

private:
    const TypeRegistry& registry_;
    WorldSetup setup_;
    InputFactory inputFactory_;
    Host host_;
    Progress progress_;
    std::optional<std::chrono::steady_clock::time_point> startTime_;
};

}  // namespace engine
