/*
 * Prepares the game's types and scene list for a world. RegisterGame fills the process-wide
 * registry, PrepareGame builds on it to install the build list, and OpenGameOnWorld first wraps
 * the world in an initialized Application and then calls PrepareGame. Scenes are looked up in the
 * folder ScenesFolder gives.
 */
#include "app/GameSetup.h"

#include <cstdlib>

#include "content/audio/SoundBank.h"
#include "content/humanoid/HumanoidTypes.h"
#include "content/render/CourseTemplates.h"
#include "content/render/PlaygroundTerrain.h"
#include "content/render/ProceduralTextures.h"
#include "content/ui/UiSprites.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/World.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

void RegisterEverything(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    ProceduralTextures::Register(registry);
    PlaygroundTerrain::Register(registry);
    CourseTemplates::Register(registry);
    UiSprites::Register(registry);
    tarnwick::content::SoundBank::RegisterLazily(registry);
    VehicleTemplates::Register(registry);
    // The player character as scene files place it, {"template": "Humanoid"}; every humanoid
    // shares one animator controller and its clips (baking them costs milliseconds each).
    content::RegisterHumanoidTypes(registry);
}

}  // namespace

std::string ScenesFolder() {
    const char* env = std::getenv("TARNWICK_SCENES");
    // A variable that is set but empty counts as unset; otherwise the build list would be sought
    // in "/build.json".
    if (env && *env)
        return env;
    return std::string(TARNWICK_SOURCE_DIR) + "/scenes";
}

engine::TypeRegistry& RegisterGame() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // A static local is initialized once, even when threads race to the first call, so the types
    // are not registered twice.
    static const bool registered = [&registry] {
        RegisterEverything(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

bool PrepareGame(engine::World& world, std::string& error) {
    engine::TypeRegistry& registry = RegisterGame();
    return engine::SceneLoader::Install(world.Scenes(), registry, ScenesFolder() + "/build.json",
                                        error);
}

bool OpenGameOnWorld(engine::World& world, engine::ApplicationSettings settings,
                     std::unique_ptr<engine::Application>& app, std::string& error) {
    // Must be checked and filled in before settings is moved into the Application below.
    if (!settings.installSystems)
        settings.installSystems = [](engine::World& w) {
            engine::AddEngineSystems(w, engine::AudioOutput::Silent);
        };
    app = std::make_unique<engine::Application>(std::move(settings), world);
    // Stops at the first failure: the build list is installed only once the Application is
    // initialized, and error is left as the failing step set it.
    return app->Initialize(error) && PrepareGame(world, error);
}
