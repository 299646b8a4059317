#include "game/character/TerrainTextureDetector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

using engine::Vector3;
using Tarnwick::Utility::TerrainTextureDetector;

namespace {

// A 40 x 40 m terrain with its corner at (-20, 0, -20), a 4 x 4 splat map (10 m cells) and three
// layers with textures of their own.
struct TerrainWorld {
    engine::World world;
    std::shared_ptr<engine::TerrainData> data = std::make_shared<engine::TerrainData>();
    engine::Terrain* terrain = nullptr;

    TerrainWorld() {
        data->size = {40, 10, 40};
        for (const char* name : {"grass", "sand", "rock"})
            data->terrainLayers.push_back(
                {std::make_shared<engine::Texture>(name, engine::Image(2, 2)), {4, 4}});
        data->SetAlphamapResolution(4, 4);  // all layer 0
        engine::SceneObject& o = world.Scenes().ActiveScene().CreateObject("Terrain");
        o.GetTransform().SetPosition({-20, 0, -20});
        terrain = &o.AddComponent<engine::Terrain>();
        terrain->terrainData = data;
    }
    void Paint(int column, int row, float w0, float w1, float w2) {
        data->SetAlphamap(column, row, 0, w0);
        data->SetAlphamap(column, row, 1, w1);
        data->SetAlphamap(column, row, 2, w2);
    }
};

TEST(TerrainTextureDetectorTest, ReadsTheSplatMapOnce) {
    TerrainWorld w;
    TerrainTextureDetector detector(w.data);
    EXPECT_EQ(detector.GetAlphamapWidth(), 4);
    EXPECT_EQ(detector.GetAlphamapHeight(), 4);
    EXPECT_EQ(detector.GetNumTextures(), 3);
    EXPECT_EQ(detector.GetSplatmapData().size(), 48u);
    // Painting afterwards is not seen until the data is set again.
    w.Paint(0, 0, 0, 0, 1);
    EXPECT_EQ(detector.GetActiveTextureId({-15, 0, -15}), 0);
    detector.SetTerrainData(w.data);
    EXPECT_EQ(detector.GetActiveTextureId({-15, 0, -15}), 2);
    EXPECT_EQ(detector.GetActiveTexture({-15, 0, -15}), w.data->terrainLayers[2].diffuseTexture);

    EXPECT_EQ(TerrainTextureDetector().GetNumTextures(), 0);
    EXPECT_EQ(TerrainTextureDetector(nullptr).GetActiveTexture({0, 0, 0}), nullptr);
}

TEST(TerrainTextureDetectorTest, TheHeaviestLayerWinsAndTiesKeepTheLowerLayer) {
    TerrainWorld w;
    struct Case {
        float w0, w1, w2;
        int id;
    };
    for (const Case& c :
         {Case{0.2f, 0.5f, 0.3f, 1}, Case{0.0f, 0.5f, 0.5f, 1}, Case{0.5f, 0.0f, 0.5f, 0},
          Case{0.0f, 0.0f, 0.0f, 0}, Case{0.1f, 0.2f, 0.7f, 2}}) {
        w.Paint(2, 1, c.w0, c.w1, c.w2);
        TerrainTextureDetector detector(w.data);
        // Cell (column 2, row 1) spans x 0..10, z -10..0.
        EXPECT_EQ(detector.GetActiveTextureId({5, 3, -5}), c.id)
            << c.w0 << " " << c.w1 << " " << c.w2;
    }
}

TEST(TerrainTextureDetectorTest, EdgesAndPositionsOffTheTerrainNeverReadOutsideTheMap) {
    TerrainWorld w;
    for (int i = 0; i < 4; ++i)
        w.Paint(3, i, 0, 1, 0);  // the last column is sand
    w.Paint(3, 3, 0, 0, 1);      // its last cell rock
    TerrainTextureDetector detector(w.data);
    struct Case {
        Vector3 position;
        int id;
    };
    const float nan = std::nanf("");
    for (const Case& c :
         {// The far edges belong to the last cells.
          Case{{20, 0, 0}, 1}, Case{{20, 0, 20}, 2}, Case{{-20, 0, 20}, 0}, Case{{-20, 0, -20}, 0},
          // Off the terrain: no texture.
          Case{{20.01f, 0, 0}, TerrainTextureDetector::NO_TEXTURE},
          Case{{0, 0, 25}, TerrainTextureDetector::NO_TEXTURE},
          Case{{-21, 0, 0}, TerrainTextureDetector::NO_TEXTURE},
          Case{{0, 0, -1e9f}, TerrainTextureDetector::NO_TEXTURE},
          Case{{nan, 0, 0}, TerrainTextureDetector::NO_TEXTURE}}) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.z);
        EXPECT_EQ(detector.GetActiveTextureId(c.position), c.id);
        if (c.id < 0) {
            EXPECT_EQ(detector.GetActiveTexture(c.position), nullptr);
        }
    }
}

TEST(TerrainTextureDetectorTest, WithoutATerrainInTheSceneNothingMatches) {
    TerrainWorld w;
    TerrainTextureDetector detector(w.data);
    w.terrain->SetEnabled(false);
    EXPECT_EQ(detector.GetActiveTextureId({0, 0, 0}), TerrainTextureDetector::NO_TEXTURE);
}

}  // namespace
