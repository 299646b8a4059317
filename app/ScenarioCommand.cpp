// tarnwick scenario FILE.json: runs a scenario headless and prints its JSON lines on stdout.
// The format is described in docs/scenario-format.md.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/app/ScenarioTarget.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

namespace {

int ScenarioUsage(const char* problem) {
    std::fprintf(stderr, "tarnwick scenario: %s\nusage: tarnwick scenario FILE.json\n", problem);
    return engine::ScenarioRunner::EXIT_BAD_SCENARIO;
}

void RegisterTypes(engine::TypeRegistry& registry) {
    if (registry.Find(engine::ScenarioTarget::OBJECT_TYPE) == nullptr)
        engine::RegisterCoreTypes(registry);
}

// The engine systems of a headless run, in frame order: input first (the scripted source joins
// it), then animation, silent audio, and the null renderer.
bool InstallHeadlessWorld(engine::World& world, std::string&) {
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::AnimationSystem>();
    world.AddSystem<engine::AudioSystem>(engine::AudioOutput::Silent);
    world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>());
    return true;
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
    RegisterTypes(registry);
    engine::ScenarioRunner runner(registry);
    runner.SetWorldSetup(InstallHeadlessWorld);
    runner.SetInputFactory([](engine::World& world) {
        return std::make_unique<engine::ScenarioScriptedInput>(world);
    });
    return runner.RunFile(file, std::cout, std::cerr).exitCode;
}
