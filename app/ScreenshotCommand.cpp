// tarnwick screenshot --scene NAME [--scenario FILE] --at SECONDS --out FILE.png
// Renders a scene offscreen (no display needed) and saves the frame at the given time. With a
// scenario file the run is that scenario's (its clock, seed, date, store and timeline of input,
// set, call and load events) drawn on the GL backend; --scene then replaces the scenario's scene.
// Without one the scene runs on its own at 60 frames a second.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChaseCamera.h"
#include "app/CommandHelp.h"
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/OffscreenVideo.h"
#include "app/ProgressReport.h"
#include "app/SceneArgument.h"
#include "engine/app/Application.h"
#include "engine/app/ScenarioFile.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace {

int ScreenshotUsage(const std::string& problem) {
    return RefuseArguments("screenshot", problem);
}

// Without a scenario the scene runs on its own for as long as asked; an hour of game time is
// far more than any picture needs and takes minutes to reach.
constexpr double LATEST_WITHOUT_SCENARIO = 3600.0;  // s

// The picture's file: PNG is the one format written, and the extension must say so (a .jpg
// holding PNG data fools the programs that open it). The folder must exist, so that a long run
// is not lost to a typo.
bool CheckOutputFile(const std::string& out, std::string& error) {
    const std::filesystem::path path(out);
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (extension != ".png") {
        error = "--out " + out + ": " +
                (extension.empty() ? std::string("no file extension")
                                   : "pictures cannot be written as " + extension) +
                "; only PNG is written (give a .png file)";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        error = "--out " + out + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = "--out " + out + ": is a directory";
        return false;
    }
    return true;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

// Says on stderr how far a long run is.
class ShotProgress final : public engine::WorldSystem {
public:
    explicit ShotProgress(double at) : at_(at) {}
    void EndFrame() override { report_.Update(engine::Time::RealTime(), at_); }

private:
    double at_;
    ProgressReport report_{"screenshot"};
};

// What became of the picture. Lives outside the run's world, which is gone when it is read.
struct ShotResult {
    bool done = false;
    bool saved = false;
    double takenAt = 0.0;  // s of the run's clock
    std::string error;
};

// Saves the picture at the end of the first frame that reaches `at` seconds of the run's clock
// (unscaled, the clock scenario events use), after the GUI pass has drawn into it too.
class ShotAtTime final : public engine::WorldSystem {
public:
    ShotAtTime(engine::Application& app, double at, std::string path, ShotResult& result)
        : app_(app), at_(at), path_(std::move(path)), result_(result) {}
    void EndFrame() override {
        if (result_.done || engine::Time::RealTime() + 1e-6 < at_)
            return;
        result_.done = true;
        result_.saved = app_.SaveScreenshot(path_, result_.error);
        result_.takenAt = engine::Time::RealTime();
    }

private:
    engine::Application& app_;
    double at_;
    std::string path_;
    ShotResult& result_;
};

}  // namespace

int RunScreenshot(int argc, char** argv) {
    std::string scene, scenarioPath, out;
    double at = -1.0;
    int width = 1280, height = 720;
    bool sizeGiven = false;
    bool sceneCamera = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scene-camera") {
            sceneCamera = true;
        } else if (arg == "--scene" && hasValue) {
            scene = argv[++i];
        } else if (arg == "--scenario" && hasValue) {
            scenarioPath = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if ((arg == "--at" || arg == "--width" || arg == "--height") && hasValue) {
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(v >= 0.0) || v > 1e6)
                return ScreenshotUsage(std::string("bad number for ") + std::string(arg) + ": " +
                                       argv[i]);
            if (arg == "--at")
                at = v;
            else if (arg == "--width")
                width = static_cast<int>(v);
            else
                height = static_cast<int>(v);
            sizeGiven = sizeGiven || arg != "--at";
        } else {
            return ScreenshotUsage("unknown or incomplete option " + std::string(arg));
        }
    }
    if ((scene.empty() && scenarioPath.empty()) || out.empty() || at < 0.0)
        return ScreenshotUsage("--scene (or --scenario), --at and --out are needed");
    std::string problem;
    if (!CheckOutputFile(out, problem))
        return ScreenshotUsage(problem);
    if (!scene.empty()) {
        std::string named = std::move(scene);
        if (!ResolveSceneArgument(named, scene, problem))
            return ScreenshotUsage(problem);
    }

    engine::ScenarioFile scenario;
    if (!scenarioPath.empty()) {
        std::string error;
        if (!engine::ScenarioFile::Load(scenarioPath, scenario, error)) {
            std::fprintf(stderr, "tarnwick screenshot: %s\n", error.c_str());
            return engine::ScenarioRunner::EXIT_BAD_SCENARIO;
        }
    }
    if (!scene.empty()) {
        scenario.scene = scene;
        scenario.sceneBuildIndex = -1;
    }
    // The scenario's run ends at its duration: a later picture would show a run it never had.
    if (!scenarioPath.empty() && at > scenario.duration + 1e-9)
        return ScreenshotUsage("--at " + Seconds(at) + " is after the end of " + scenarioPath +
                               " (its duration is " + Seconds(scenario.duration) + ")");
    if (scenarioPath.empty() && at > LATEST_WITHOUT_SCENARIO)
        return ScreenshotUsage("--at " + Seconds(at) + " is too late: at most " +
                               Seconds(LATEST_WITHOUT_SCENARIO) + " without a scenario");
    // The run ends with the frame the picture is taken from; at 0 that is the first frame.
    scenario.duration = at > scenario.frameDelta ? at : scenario.frameDelta;
    // Probe lines are not what this command is for.
    scenario.probes.clear();
    // The picture has one size throughout: --width/--height, else the screen a recorded session
    // starts with. Its `screen` events would otherwise make the game draw for a size the window
    // does not have.
    std::erase_if(scenario.events, [&](const engine::ScenarioEvent& e) {
        if (e.kind != engine::ScenarioEvent::Kind::Screen)
            return false;
        if (!sizeGiven && e.t <= 0.0) {
            width = e.width;
            height = e.height;
        }
        return true;
    });
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
        return ScreenshotUsage("the picture must be 16 x 16 to 8192 x 8192 pixels");

    UseOffscreenVideoWithoutDisplay();
    engine::ApplicationSettings settings = engine::ApplicationSettings::Offscreen(width, height);
    settings.fixedFrameDelta = 0.0f;  // the scenario runner steps the world with its own deltas
    settings.resizable = false;
    // Declared before the runner's world exists, so it outlives it (see OpenGameOnWorld).
    std::unique_ptr<engine::Application> app;
    ShotResult shot;
    engine::ScenarioRunner runner(RegisterGame());
    runner.SetWorldSetup([&](engine::World& world, std::string& error) {
        if (!OpenGameOnWorld(world, settings, app, error))
            return false;
        world.AddSystem<ShotAtTime>(*app, at, out, shot);
        world.AddSystem<ShotProgress>(at);
        if (!sceneCamera)
            world.AddSystem<ChaseCamera>();
        return true;
    });
    runner.SetInputFactory([](engine::World& world) {
        return std::make_unique<engine::ScenarioScriptedInput>(world);
    });
    // The runner's JSON lines (probe samples, log lines, the summary) are for tools, not for
    // this command; a fault of the run goes to stderr once, from the runner itself.
    std::ostringstream lines;
    const engine::ScenarioRunner::Result result = runner.Run(scenario, lines, std::cerr);
    if (result.exitCode != engine::ScenarioRunner::EXIT_OK)
        return result.exitCode;
    if (!shot.done) {
        std::fprintf(stderr, "tarnwick screenshot: the run ended before %.3f s\n", at);
        return 1;
    }
    if (!shot.saved) {
        std::fprintf(stderr, "tarnwick screenshot: %s\n", shot.error.c_str());
        return 1;
    }
    const std::string what = scenario.scene.empty()
                                 ? "build index " + std::to_string(scenario.sceneBuildIndex)
                                 : scenario.scene;
    std::printf("tarnwick screenshot: %s at %.2f s -> %s (%d x %d)\n", what.c_str(), shot.takenAt,
                out.c_str(), width, height);
    return 0;
}
