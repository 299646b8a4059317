/*
 * Finds the terrain layer with the greatest splat weight under a world position. SetTerrainData
 * caches the map's size, weights and layer count, and every lookup reads that cache. A lookup
 * turns the position into a cell through the active terrain's corner and size, then compares the
 * weights of that cell's layers. The two texture getters share the resulting id and differ only in
 * whether they hand out ownership.
 */
#include "game/character/TerrainTextureDetector.h"

#include <cmath>

namespace Tarnwick::Utility {

TerrainTextureDetector::TerrainTextureDetector(std::shared_ptr<engine::TerrainData> data) {
    SetTerrainData(std::move(data));
}

// Replaces all cached values together, so size, weights and layer count always describe the same
// map. Null data leaves a zero-sized map, for which every position counts as outside.
void TerrainTextureDetector::SetTerrainData(std::shared_ptr<engine::TerrainData> value) {
    terrainData = std::move(value);
    alphamapWidth = terrainData ? terrainData->AlphamapWidth() : 0;
    alphamapHeight = terrainData ? terrainData->AlphamapHeight() : 0;
    splatmapData = terrainData ? terrainData->Alphamaps() : std::vector<float>{};
    // The layer count is derived from the data: 48 floats on a 4 by 4 map give 3 layers. An empty
    // map would otherwise divide by zero.
    const std::size_t cells = static_cast<std::size_t>(alphamapWidth) * alphamapHeight;
    numTextures = cells == 0 ? 0 : static_cast<int>(splatmapData.size() / cells);
}

float TerrainTextureDetector::GetWeight(int row, int column, int layer) const {
    if (row < 0 || row >= alphamapHeight || column < 0 || column >= alphamapWidth || layer < 0 ||
        layer >= numTextures)
        return 0.0f;
    // The layers of one cell lie side by side. With width 4 and 3 layers, row 2, column 1, layer 2
    // is (2 * 4 + 1) * 3 + 2 = 29.
    const std::size_t index =
        (static_cast<std::size_t>(row) * alphamapWidth + column) * numTextures + layer;
    return splatmapData[index];
}

TerrainTextureDetector::Cell TerrainTextureDetector::ConvertToSplatMapCoordinate(
    const engine::Vector3& worldPosition) const {
    Cell cell;
    const engine::Terrain* terrain = engine::Terrain::ActiveTerrain();
    if (!terrain || !terrain->terrainData || alphamapWidth <= 0 || alphamapHeight <= 0)
        return cell;
    const engine::Vector3 corner = terrain->GetPosition();
    const engine::Vector3 size = terrain->terrainData->size;
    // Written as a negated test so that a NaN size is rejected along with zero and negative ones
    // before the division.
    if (!(size.x > 0.0f) || !(size.z > 0.0f))
        return cell;
    // With the corner at x = 100 and a size of 200, x = 150 gives u = 0.25, which is column 128 of
    // a map 512 wide.
    const float u = (worldPosition.x - corner.x) / size.x;
    const float v = (worldPosition.z - corner.z) / size.z;
    // NaN fails both tests and counts as outside.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return cell;
    // Truncation; the far edge itself (u or v exactly 1) belongs to the last cell.
    cell.column = static_cast<int>(u * static_cast<float>(alphamapWidth));
    cell.row = static_cast<int>(v * static_cast<float>(alphamapHeight));
    if (cell.column >= alphamapWidth)
        cell.column = alphamapWidth - 1;
    if (cell.row >= alphamapHeight)
        cell.row = alphamapHeight - 1;
    cell.inside = true;
    return cell;
}

int TerrainTextureDetector::GetActiveTextureId(const engine::Vector3& position) const {
    const Cell cell = ConvertToSplatMapCoordinate(position);
    if (!cell.inside)
        return NO_TEXTURE;
    if (numTextures <= 0)
        return 0;
    // Starting at layer 0 with weight 0 means a cell without any positive weight reports layer 0.
    int best = 0;
    float bestWeight = 0.0f;
    for (int layer = 0; layer < numTextures; ++layer) {
        const float w = GetWeight(cell.row, cell.column, layer);
        if (w > bestWeight) {
            bestWeight = w;
            best = layer;
        }
    }
    return best;
}

const engine::Texture* TerrainTextureDetector::GetActiveTexturePointer(
    const engine::Vector3& position) const {
    const int id = GetActiveTextureId(position);
    // The id comes from the weights, not from terrainLayers, so it needs its own bound check; a
    // map without layers still yields id 0.
    if (id < 0 || !terrainData || id >= static_cast<int>(terrainData->terrainLayers.size()))
        return nullptr;
    return terrainData->terrainLayers[static_cast<std::size_t>(id)].diffuseTexture.get();
}

std::shared_ptr<engine::Texture> TerrainTextureDetector::GetActiveTexture(
    const engine::Vector3& position) const {
    const int id = GetActiveTextureId(position);
    if (id < 0 || !terrainData || id >= static_cast<int>(terrainData->terrainLayers.size()))
        return nullptr;
    return terrainData->terrainLayers[static_cast<std::size_t>(id)].diffuseTexture;
}

}  // namespace Tarnwick::Utility
