// tarnwick replay FILE.json [--headless]: plays a recorded session (or any scenario) back in the
// game window, or headless as `tarnwick scenario` does, printing the same probe lines. See
// docs/scenario-format.md, "Recording and replaying".
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandHelp.h"
#include "app/Commands.h"
#include "app/FramePacer.h"
#include "app/GameSetup.h"
#include "app/OffscreenVideo.h"
#include "app/ScenarioSetup.h"
#include "engine/app/Application.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/World.h"

namespace {

int ReplayUsage(const std::string& problem) {
    return RefuseArguments("replay", problem);
}

}  // namespace

int RunReplay(int argc, char** argv) {
    std::string file;
    bool headless = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless")
            headless = true;
        else if (arg.starts_with("-"))
            return ReplayUsage("unknown option " + std::string(arg));
        else if (file.empty())
            file = arg;
        else
            return ReplayUsage("give exactly one file");
    }
    if (file.empty())
        return ReplayUsage("no file given");

    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = driver && *driver;
    if (!headless && UseOffscreenVideoWithoutDisplay() && !driverChosen) {
        std::fprintf(stderr, "tarnwick replay: no display here, so the replay runs headless\n");
        headless = true;
    }
    if (headless) {
        engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
        return runner.RunFile(file, std::cout, std::cerr).exitCode;
    }

    engine::ScenarioFile scenario;
    std::string error;
    if (!engine::ScenarioFile::Load(file, scenario, error)) {
        std::cerr << error << '\n';
        return engine::ScenarioRunner::EXIT_BAD_SCENARIO;
    }
    engine::ApplicationSettings settings;
    settings.title = "tarnwick - replay of " + file;
    settings.fixedFrameDelta = scenario.frameDelta;
    // The window opens at the screen size the file starts with and keeps it: the game's camera
    // and pointer positions follow the file's `screen` events, not the window.
    settings.resizable = false;
    for (const engine::ScenarioEvent& e : scenario.events) {
        if (e.t > 0.0)
            break;
        if (e.kind == engine::ScenarioEvent::Kind::Screen) {
            settings.width = e.width;
            settings.height = e.height;
            settings.highDpi = false;  // drawable pixels = window pixels
        }
    }
    engine::Application app(settings);
    if (!app.Initialize(error)) {
        std::fprintf(stderr, "tarnwick replay: %s\n", error.c_str());
        return engine::ScenarioRunner::EXIT_SETUP_FAILED;
    }
    // The file drives the game; the keyboard, mouse and pads do not (the window's own keys,
    // F1 to F3 and F11, and closing it still work).
    app.eventHook = nullptr;

    engine::ScenarioRunner runner(RegisterGame());
    runner.SetWorldSetup(PrepareGame);
    runner.SetInputFactory([](engine::World& world) {
        return std::make_unique<engine::ScenarioScriptedInput>(world);
    });
    FramePacer pacer(scenario.frameDelta);
    runner.SetHost({&app.GetWorld(), [&](float frameDelta) {
                        const bool more = app.RunFrame(frameDelta);
                        pacer.Wait();
                        return more;
                    }});
    const engine::ScenarioRunner::Result result = runner.Run(scenario, std::cout, std::cerr);
    app.GetWorld().Quit();
    return result.exitCode;
}
