// tarnwick scenario FILE.json: runs a scenario headless and prints its JSON lines on stdout.
// The format is described in docs/scenario-format.md.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

int ScenarioUsage(const char* problem) {
    std::fprintf(stderr, "tarnwick scenario: %s\nusage: tarnwick scenario FILE.json\n", problem);
    return engine::ScenarioRunner::EXIT_BAD_SCENARIO;
}

// The build list: scenes/build.json of the working directory (the repository when run from
// there), else the one of the source tree this binary was built from.
std::string BuildListPath() {
    namespace fs = std::filesystem;
    const fs::path local = fs::path("scenes") / "build.json";
    std::error_code ec;
    if (fs::exists(local, ec))
        return local.string();
    return (fs::path(TARNWICK_SOURCE_DIR) / "scenes" / "build.json").string();
}

// The engine systems of a headless run in frame order (the scenario's scripted input source
// joins the input system), silent audio, the null renderer, the build list and the scene-file
// loader.
bool InstallHeadlessWorld(engine::World& world, std::string& error) {
    engine::AddEngineSystems(world, engine::AudioOutput::Silent);
    world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>());
    return engine::SceneLoader::Install(world.Scenes(), engine::TypeRegistry::Global(),
                                        BuildListPath(), error);
}

}  // namespace

int RunScenario(int argc, char** argv) {
    std::string file;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            return ScenarioUsage(("unknown option " + std::string(arg)).c_str());
        if (!file.empty())
            return ScenarioUsage("give exactly one scenario file");
        file = arg;
    }
    if (file.empty())
        return ScenarioUsage("no scenario file given");

    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    engine::ScenarioRunner runner(registry);
    runner.SetWorldSetup(InstallHeadlessWorld);
    runner.SetInputFactory([](engine::World& world) {
        return std::make_unique<engine::ScenarioScriptedInput>(world);
    });
    return runner.RunFile(file, std::cout, std::cerr).exitCode;
}
