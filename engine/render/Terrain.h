#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"

namespace engine {

// A heightfield landscape drawn from its TerrainData, starting at the object's position (its
// corner) and spanning terrainData->size along +X and +Z. Rotation and scale of the object are
// ignored, as heightfields are axis-aligned.
class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> terrainData;
    bool castShadows = true;

    // Terrain surface height in metres above the terrain's position, under a world position
    // (clamped to the terrain's edges); 0 without data.
    float SampleHeight(const Vector3& worldPosition) const;
    Vector3 GetPosition() const;

    // The first enabled terrain in the loaded scenes; null when there is none.
    static Terrain* ActiveTerrain();

    // Render data derived from terrainData, rebuilt when it changes.
    const std::shared_ptr<Mesh>& RenderMesh() const;
    const std::shared_ptr<Texture>& SplatTexture() const;

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::shared_ptr<Texture> splat_;
    mutable const TerrainData* builtFor_ = nullptr;
    mutable std::uint32_t builtVersion_ = 0;
    void Rebuild() const;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Terrain>& type);
};

}  // namespace engine
