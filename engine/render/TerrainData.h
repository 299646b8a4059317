#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

// One surface the terrain can be painted with.
struct TerrainLayer {
    std::shared_ptr<Texture> diffuseTexture;
    // Metres covered by one repeat of the texture.
    Vector2 tileSize{4.0f, 4.0f};
    friend bool operator==(const TerrainLayer&, const TerrainLayer&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<TerrainLayer>& type);
};

// The shape and paint of a terrain: a square grid of heights and a splat map of layer weights.
// Heights are 0..1 fractions of size.y; the grid spans size.x by size.z metres from the terrain's
// position (its corner) along +X and +Z. Row r of either grid lies at z = r / (rows - 1) * size.z
// for heights and z = (r + 0.5) / rows * size.z for the splat map cells (column likewise in x).
class TerrainData {
public:
    TerrainData();

    // Metres: width (x), maximum height (y), length (z).
    Vector3 size{100.0f, 20.0f, 100.0f};
    std::vector<TerrainLayer> terrainLayers;

    // Samples per side (>= 2). Resizing flattens the terrain.
    int HeightmapResolution() const { return heightmapResolution_; }
    void SetHeightmapResolution(int samples);
    // Height fraction at sample (x, z), clamped to the grid.
    float GetHeight(int x, int z) const;
    void SetHeight(int x, int z, float height01);
    // Height in metres above the terrain's position at normalised coordinates (u, v) in 0..1,
    // bilinear between samples.
    float GetInterpolatedHeight(float u, float v) const;
    // Surface normal at (u, v) from the neighbouring samples.
    Vector3 GetInterpolatedNormal(float u, float v) const;
    const std::vector<float>& Heights() const { return heights_; }

    // Splat map: alphamapWidth columns x alphamapHeight rows x alphamapLayers weights.
    int AlphamapWidth() const { return alphamapWidth_; }
    int AlphamapHeight() const { return alphamapHeight_; }
    int AlphamapLayers() const { return static_cast<int>(terrainLayers.size()); }
    // Sets the splat resolution; every cell starts fully painted with layer 0.
    void SetAlphamapResolution(int width, int height);
    // Weight of `layer` at cell (column x, row y); 0 outside the map.
    float GetAlphamap(int x, int y, int layer) const;
    void SetAlphamap(int x, int y, int layer, float weight);
    // Rescales the weights of every cell to sum to 1 (cells with no weight get layer 0).
    void NormalizeAlphamaps();
    // The whole map as [row][column][layer], row-major, for readers that take it once.
    const std::vector<float>& Alphamaps() const { return alphamaps_; }

    std::uint32_t Version() const { return version_; }

private:
    int heightmapResolution_ = 33;
    std::vector<float> heights_;
    int alphamapWidth_ = 16;
    int alphamapHeight_ = 16;
    int alphamapLayersStored_ = 0;
    std::vector<float> alphamaps_;
    std::uint32_t version_ = 1;

    void ResizeLayers();

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<TerrainData>& type);
};

}  // namespace engine
