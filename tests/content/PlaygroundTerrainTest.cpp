// The Playground's terrain: a flat grass meadow in the middle crossed by two sand paths, hills
// round it with rock on their steep faces.

#include "content/render/PlaygroundTerrain.h"

#include <gtest/gtest.h>

#include "engine/render/TerrainData.h"

namespace {

// Layers in the order the terrain lists them.
constexpr int GRASS = 0, SAND = 1, ROCK = 2;

TEST(PlaygroundTerrain, MeadowIsGrassPathsAreSandSteepHillsAreRock) {
    const std::shared_ptr<engine::TerrainData> data = PlaygroundTerrain::Build();
    ASSERT_EQ(data->terrainLayers.size(), 3u);
    const int n = data->AlphamapWidth();
    auto weight = [&](float u, float v, int layer) {
        return data->GetAlphamap(static_cast<int>(u * n), static_cast<int>(v * n), layer);
    };
    // Where the player starts, off the paths: grass.
    EXPECT_GT(weight(0.5f, 0.47f, GRASS), 0.9f);
    EXPECT_GT(weight(0.55f, 0.55f, GRASS), 0.9f);
    // On the paths (u = 0.42, v = 0.36, wobbling a little): mostly sand.
    EXPECT_GT(weight(0.42f, 0.6f, SAND), 0.5f);
    EXPECT_GT(weight(0.6f, 0.36f, SAND), 0.5f);
    // The meadow is flat: no rock anywhere inside it.
    for (float u = 0.35f; u <= 0.65f; u += 0.05f)
        for (float v = 0.35f; v <= 0.65f; v += 0.05f)
            EXPECT_LT(weight(u, v, ROCK), 0.05f) << u << ", " << v;
    // The steepest cells of the rim are rock.
    float steepest = 1.0f, rockThere = 0.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            const float up = data->GetInterpolatedNormal(u, v).y;
            if (up < steepest) {
                steepest = up;
                rockThere = data->GetAlphamap(x, y, ROCK);
            }
        }
    ASSERT_LT(steepest, 0.75f) << "the hills have no steep faces";
    EXPECT_GT(rockThere, 0.9f);
}

}  // namespace
