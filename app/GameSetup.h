#pragma once

#include <string>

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
