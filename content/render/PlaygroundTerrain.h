#pragma once

#include <memory>

namespace engine {
class TerrainData;
class TypeRegistry;
}  // namespace engine

// The Playground's landscape: 160 x 160 m, a flat meadow in the middle for the test course,
// hills rising towards the edges, sand paths crossing the meadow and rock on the steep hillsides.
// Layers: 0 grass, 1 sand, 2 rock.
class PlaygroundTerrain {
public:
    static constexpr float SIZE = 160.0f;
    static constexpr float MAX_HEIGHT = 24.0f;

    static std::shared_ptr<engine::TerrainData> Build();

    // Adds the template "PlaygroundTerrain" (an object tagged "Terrain" with the Terrain and its
    // TerrainCollider, centred on the origin) and the data as the asset "PlaygroundTerrainData".
    static void Register(engine::TypeRegistry& registry);
};
