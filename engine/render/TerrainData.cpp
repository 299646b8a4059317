/*
 * Stores terrain heights and layer weights in flat row-major arrays and samples them. Height reads
 * clamp to the grid, while out-of-range writes are dropped. terrainLayers is public and can change
 * without the weight map knowing, so SetAlphamap and NormalizeAlphamaps call ResizeLayers before
 * they touch the weights. Edits through the setters raise version_, which Terrain compares to
 * decide when to rebuild.
 */
#include "engine/render/TerrainData.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

TerrainData::TerrainData() {
    // Both grids are allocated here; until then the arrays are empty and the sampling methods have
    // nothing to index.
    SetHeightmapResolution(heightmapResolution_);
    SetAlphamapResolution(alphamapWidth_, alphamapHeight_);
}

void TerrainData::SetHeightmapResolution(int samples) {
    // Two samples are the minimum because other code divides by the count minus one.
    heightmapResolution_ = std::max(samples, 2);
    heights_.assign(static_cast<std::size_t>(heightmapResolution_) * heightmapResolution_, 0.0f);
    ++version_;
}

float TerrainData::GetHeight(int x, int z) const {
    x = Mathf::Clamp(x, 0, heightmapResolution_ - 1);
    z = Mathf::Clamp(z, 0, heightmapResolution_ - 1);
    return heights_[static_cast<std::size_t>(z) * heightmapResolution_ + x];
}

void TerrainData::SetHeight(int x, int z, float height01) {
    if (x < 0 || z < 0 || x >= heightmapResolution_ || z >= heightmapResolution_)
        return;
    heights_[static_cast<std::size_t>(z) * heightmapResolution_ + x] = Mathf::Clamp01(height01);
    ++version_;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    const float n = static_cast<float>(heightmapResolution_ - 1);
    const float fx = Mathf::Clamp01(u) * n, fz = Mathf::Clamp01(v) * n;
    // Capped one short of the last sample so that x0 + 1 stays on the grid. With 33 samples, u = 1
    // gives fx = 32, x0 = 31 and tx = 1, which is exactly the last sample.
    const int x0 = Mathf::Min(static_cast<int>(fx), heightmapResolution_ - 2);
    const int z0 = Mathf::Min(static_cast<int>(fz), heightmapResolution_ - 2);
    const float tx = fx - x0, tz = fz - z0;
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    const float h = Mathf::LerpUnclamped(Mathf::LerpUnclamped(h00, h10, tx),
                                         Mathf::LerpUnclamped(h01, h11, tx), tz);
    return h * size.y;
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    const float n = static_cast<float>(heightmapResolution_ - 1);
    const float du = 1.0f / n, dv = 1.0f / n;
    const float hl = GetInterpolatedHeight(u - du, v), hr = GetInterpolatedHeight(u + du, v);
    const float hd = GetInterpolatedHeight(u, v - dv), hu = GetInterpolatedHeight(u, v + dv);
    // Metres between the two samples compared. With size.x = 100 and 33 samples this is 6.25, so a
    // rise of 6.25 m across it tilts the normal by 45 degrees.
    const float sx = 2.0f * du * size.x, sz = 2.0f * dv * size.z;
    return Vector3(-(hr - hl) / sx, 1.0f, -(hu - hd) / sz).Normalized();
}

void TerrainData::SetAlphamapResolution(int width, int height) {
    alphamapWidth_ = std::max(width, 1);
    alphamapHeight_ = std::max(height, 1);
    // At least one weight per cell is stored even while terrainLayers is empty, so layer 0 always
    // has a slot.
    alphamapLayersStored_ = std::max(AlphamapLayers(), 1);
    alphamaps_.assign(
        static_cast<std::size_t>(alphamapWidth_) * alphamapHeight_ * alphamapLayersStored_, 0.0f);
    for (std::size_t i = 0; i < alphamaps_.size(); i += alphamapLayersStored_)
        alphamaps_[i] = 1.0f;
    ++version_;
}

// Adapts the stored weights to the current layer count: added layers start at 0, and weights of
// layers past the new count are discarded.
void TerrainData::ResizeLayers() {
    const int layers = std::max(AlphamapLayers(), 1);
    if (layers == alphamapLayersStored_)
        return;
    std::vector<float> grown(static_cast<std::size_t>(alphamapWidth_) * alphamapHeight_ * layers,
                             0.0f);
    const int keep = std::min(layers, alphamapLayersStored_);
    // Copied cell by cell because the stride changes: growing from 1 to 4 layers moves cell 2 from
    // index 2 to index 8.
    for (int cell = 0; cell < alphamapWidth_ * alphamapHeight_; ++cell) {
        for (int l = 0; l < keep; ++l)
            grown[static_cast<std::size_t>(cell) * layers + l] =
                alphamaps_[static_cast<std::size_t>(cell) * alphamapLayersStored_ + l];
    }
    alphamaps_ = std::move(grown);
    alphamapLayersStored_ = layers;
}

float TerrainData::GetAlphamap(int x, int y, int layer) const {
    // Checked against the stored count, so a layer just added reads 0 until a write resizes the
    // map.
    if (x < 0 || y < 0 || x >= alphamapWidth_ || y >= alphamapHeight_ || layer < 0 ||
        layer >= alphamapLayersStored_)
        return 0.0f;
    return alphamaps_[(static_cast<std::size_t>(y) * alphamapWidth_ + x) * alphamapLayersStored_ +
                      layer];
}

void TerrainData::SetAlphamap(int x, int y, int layer, float weight) {
    ResizeLayers();
    if (x < 0 || y < 0 || x >= alphamapWidth_ || y >= alphamapHeight_ || layer < 0 ||
        layer >= alphamapLayersStored_)
        return;
    // Negative weights become 0, but there is no upper cap and the cell's other layers stay as
    // they are; NormalizeAlphamaps restores a sum of 1.
    alphamaps_[(static_cast<std::size_t>(y) * alphamapWidth_ + x) * alphamapLayersStored_ + layer] =
        std::max(weight, 0.0f);
    ++version_;
}

void TerrainData::NormalizeAlphamaps() {
    ResizeLayers();
    const int layers = alphamapLayersStored_;
    for (std::size_t cell = 0; cell < alphamaps_.size(); cell += layers) {
        float sum = 0.0f;
        for (int l = 0; l < layers; ++l)
            sum += alphamaps_[cell + l];
        // An unpainted cell would divide by zero below. Otherwise weights 1 and 3 become 0.25 and
        // 0.75.
        if (sum <= 0.0f) {
            alphamaps_[cell] = 1.0f;
            continue;
        }
        for (int l = 0; l < layers; ++l)
            alphamaps_[cell + l] /= sum;
    }
    ++version_;
}

void TerrainLayer::Describe(TypeBuilder<TerrainLayer>& type) {
    type.Setting("diffuseTexture", &TerrainLayer::diffuseTexture);
    type.Setting("tileSize", &TerrainLayer::tileSize);
}

// The height and weight grids are not registered here, only the size and the layer list.
void TerrainData::Describe(TypeBuilder<TerrainData>& type) {
    type.Setting("size", &TerrainData::size);
    type.Setting("terrainLayers", &TerrainData::terrainLayers);
}

}  // namespace engine
