#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"

namespace Tarnwick::Utility {

// Which terrain texture dominates at a world position. The splat map is copied once, when the
// detector is built or given new terrain data; every lookup afterwards is an array read.
//
// Positions are converted with the active terrain (its corner and size). A position on the
// terrain's far edges (x = corner + size.x or z = corner + size.z) reads the last cell; a
// position outside the terrain, or with no active terrain, has no texture (id NO_TEXTURE, null
// texture) rather than reading beyond the map.
class TerrainTextureDetector {
public:
    static constexpr int NO_TEXTURE = -1;

    TerrainTextureDetector() = default;
    explicit TerrainTextureDetector(std::shared_ptr<engine::TerrainData> terrainData);

    // Layer index with the greatest weight at `position` (ties keep the lower layer; 0 when the
    // map has no layers), or NO_TEXTURE off the terrain.
    int GetActiveTextureId(const engine::Vector3& position) const;
    // The diffuse texture of that layer; null off the terrain or for a layer without one.
    std::shared_ptr<engine::Texture> GetActiveTexture(const engine::Vector3& position) const;
    // The same without copying the shared pointer (for the per-step path).
    const engine::Texture* GetActiveTexturePointer(const engine::Vector3& position) const;

    const std::shared_ptr<engine::TerrainData>& GetTerrainData() const { return terrainData; }
    // Reads the splat map again.
    void SetTerrainData(std::shared_ptr<engine::TerrainData> value);
    int GetAlphamapWidth() const { return alphamapWidth; }
    int GetAlphamapHeight() const { return alphamapHeight; }
    // Weights as [row][column][layer], row-major.
    const std::vector<float>& GetSplatmapData() const { return splatmapData; }
    int GetNumTextures() const { return numTextures; }
    // Weight of `layer` in cell (row, column); 0 outside the map.
    float GetWeight(int row, int column, int layer) const;

    friend bool operator==(const TerrainTextureDetector&, const TerrainTextureDetector&) = default;

private:
    struct Cell {
        int row = 0;
        int column = 0;
        bool inside = false;
    };
    Cell ConvertToSplatMapCoordinate(const engine::Vector3& worldPosition) const;

    std::shared_ptr<engine::TerrainData> terrainData;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<float> splatmapData;
    int numTextures = 0;
};

}  // namespace Tarnwick::Utility
