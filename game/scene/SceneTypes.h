#pragma once

namespace engine {
class TypeRegistry;
}

// The scene utilities: small cameras, walkers, movers, the day/night button and fade overlays.
void RegisterSceneTypes(engine::TypeRegistry& registry);
