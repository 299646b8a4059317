#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

// The scene utilities (small cameras, walkers, movers, the day/night button, fade overlays) and
// the game's HUD logic.
void RegisterSceneTypes(engine::TypeRegistry& registry);
