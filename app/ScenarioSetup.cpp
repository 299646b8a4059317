/*
 * Builds the world and the runner for runs without a window; the runner and the scene loader both
 * take their types from RegisterGame().
 */
#include "app/ScenarioSetup.h"

#include <memory>

#include "app/GameSetup.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenefile/SceneLoader.h"

bool InstallHeadlessWorld(engine::World& world, std::string& error) {
    engine::AddEngineSystems(world, engine::AudioOutput::Silent);
    world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>());
    return engine::SceneLoader::Install(world.Scenes(), RegisterGame(),
                                        ScenesFolder() + "/build.json", error);
}

engine::ScenarioRunner MakeHeadlessScenarioRunner() {
    engine::ScenarioRunner runner(RegisterGame());
    // The setup is handed over here, not called, so an unreadable build list shows up when the
    // runner calls it.
    runner.SetWorldSetup(InstallHeadlessWorld);
    runner.SetInputFactory([](engine::World& world) {
        return std::make_unique<engine::ScenarioScriptedInput>(world);
    });
    return runner;
}
