#pragma once

#include <string>

namespace engine {
class World;
}

// What every windowed command (play, screenshot, record, replay) does before its first frame:
// fills the global type registry with the engine, game and content types and assets (once per
// process), and installs the build list scenes/build.json into the world's scene manager.
// False with `error` set when the build list cannot be read.
bool PrepareGame(engine::World& world, std::string& error);

// The scenes folder: $TARNWICK_SCENES, else the source tree's scenes/.
std::string ScenesFolder();
