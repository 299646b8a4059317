#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

// The scene utilities and the game's HUD logic.
void RegisterSceneTypes(engine::TypeRegistry& registry);
