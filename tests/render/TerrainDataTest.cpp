/*
 * Checks that terrain samples stored as fractions come out as metres, that layer weights are laid
 * out and normalised correctly, and that a placed terrain turns both into queries and a mesh. The
 * first two tests work on TerrainData alone. The last shares one TerrainData with a Terrain
 * component and edits it afterwards, so the mesh must follow changes in the shared data.
 */
#include "engine/render/TerrainData.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Terrain.h"

namespace engine {
namespace {

TEST(TerrainData, HeightsInterpolateBetweenSamplesInMetres) {
    TerrainData d;
    d.size = {10, 20, 10};
    d.SetHeightmapResolution(3);  // samples at 0, 5 and 10 m
    // A stored height is a fraction of size.y, so 0.5 of 20 gives 10 m at the middle sample. A
    // quarter of the way across lies halfway between samples 0 and 1, which gives 5 m.
    d.SetHeight(1, 1, 0.5f);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.5f, 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.25f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.0f, 0.0f), 0.0f);
    // Outside the grid the edge height holds.
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(-1.0f, 2.0f), 0.0f);
    d.SetHeight(2, 2, 7.0f);  // clamped to the full height
    EXPECT_FLOAT_EQ(d.GetHeight(2, 2), 1.0f);
}

TEST(TerrainData, AlphamapsGrowWithLayersAndNormalise) {
    TerrainData d;
    d.terrainLayers.resize(2);
    d.SetAlphamapResolution(4, 2);
    EXPECT_FLOAT_EQ(d.GetAlphamap(3, 1, 0), 1.0f);  // starts painted with layer 0
    // The weights are now 1 and 3; dividing by their sum of 4 gives 0.25 and 0.75.
    d.SetAlphamap(3, 1, 1, 3.0f);
    d.NormalizeAlphamaps();
    EXPECT_FLOAT_EQ(d.GetAlphamap(3, 1, 0), 0.25f);
    EXPECT_FLOAT_EQ(d.GetAlphamap(3, 1, 1), 0.75f);
    EXPECT_EQ(d.Alphamaps().size(), 4u * 2u * 2u);
    // [row][column][layer]
    EXPECT_FLOAT_EQ(d.Alphamaps()[(1 * 4 + 3) * 2 + 1], 0.75f);
    EXPECT_FLOAT_EQ(d.GetAlphamap(4, 0, 0), 0.0f);  // outside
}

TEST(Terrain, SamplesHeightUnderAWorldPositionAndBuildsItsMesh) {
    World world;
    auto data = std::make_shared<TerrainData>();
    data->size = {10, 4, 10};
    data->SetHeightmapResolution(2);
    data->SetHeight(1, 0, 1.0f);
    data->SetHeight(1, 1, 1.0f);  // rises along +x from 0 to 4 m
    SceneObject& o = SceneObject::Create("Terrain");
    o.GetTransform().SetPosition({100, 50, 200});
    Terrain& t = o.AddComponent<Terrain>();
    t.terrainData = data;
    // The point is 2.5 m into a 10 m slope that rises 4 m, so the result is 1 m. The terrain's own
    // height of 50 is not included.
    EXPECT_FLOAT_EQ(t.SampleHeight({102.5f, 0, 205}), 1.0f);
    EXPECT_EQ(Terrain::ActiveTerrain(), &t);
    const Mesh& m = *t.RenderMesh();
    // A grid of 2 x 2 samples is one cell: four vertices and two triangles.
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.TriangleCount(), 2);
    const Vector3 n = Vector3::Cross(m.vertices[m.triangles[1]] - m.vertices[m.triangles[0]],
                                     m.vertices[m.triangles[2]] - m.vertices[m.triangles[0]]);
    EXPECT_GT(n.y, 0.0f);  // faces up, so it is not culled
    // The version is copied before the edit, because the reference m may show the rebuilt mesh
    // later.
    const std::uint32_t before = m.Version();
    data->SetHeight(0, 0, 0.5f);
    EXPECT_NE(t.RenderMesh()->Version(), before);
}

}  // namespace
}  // namespace engine
