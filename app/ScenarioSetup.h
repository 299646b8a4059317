#pragma once

#include <string>

#include "engine/app/ScenarioRunner.h"

namespace engine {
class World;
}

// The world of a headless scenario run, as `tarnwick scenario` and `tarnwick replay --headless`
// make it: the engine systems in frame order with silent audio, the null renderer, and the
// game's build list (the same scenes folder as the windowed commands, so that a replay in a
// window and one without load the same files). False with `error` when the build list cannot be
// read.
bool InstallHeadlessWorld(engine::World& world, std::string& error);

// A scenario runner over the game's registry (RegisterGame: engine, game and content types and
// the "Humanoid" generator), headless, with the scripted input bridge.
engine::ScenarioRunner MakeHeadlessScenarioRunner();
