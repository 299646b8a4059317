#pragma once

#include <memory>
#include <string>

#include "engine/app/Application.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

// Fills the global type registry with the engine, game and content types and assets and the
// "Humanoid" generator, once per process (later calls just return it): what every command that
// loads the game's scenes needs, windowed or headless.
engine::TypeRegistry& RegisterGame();

// What every windowed command (play, screenshot, record, replay) does before its first frame:
// RegisterGame(), then installs the build list scenes/build.json into the world's scene manager.
// False with `error` set when the build list cannot be read.
bool PrepareGame(engine::World& world, std::string& error);

// The scenes folder: $TARNWICK_SCENES, else the source tree's scenes/.
std::string ScenesFolder();

// A window (or, with SDL_VIDEODRIVER=offscreen, an invisible GL surface) for a world made
// elsewhere, such as the scenario runner's: adds the engine systems (silent audio unless
// `settings.installSystems` says otherwise), the renderer and the GUI to `world`, then
// PrepareGame. False with `error` set on failure. `app` is set as soon as the Application exists,
// also when a later step fails: keep it until `world` is destroyed, since the world's render and
// GUI systems free GL objects of the Application's context.
bool OpenGameOnWorld(engine::World& world, engine::ApplicationSettings settings,
                     std::unique_ptr<engine::Application>& app, std::string& error);
