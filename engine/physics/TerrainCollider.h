#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"

namespace engine {

// A height field lying on the object's local XZ plane: the object's origin is the corner of
// sample (0, 0); `size` is the extent in metres (x, maximum height, z). Heights are samples in
// [0, 1], row by row along +X, rows along +Z (resolutionX * resolutionZ of them), scaled by
// size.y. Ray hits report the texture coordinate (0..1 across the terrain).
class TerrainCollider final : public Collider {
public:
    TerrainCollider() : Collider(ColliderShape::Terrain) {}

    // Returns false (and logs) when the sizes do not match or a value is not finite; the old
    // field is then kept. Each resolution must be at least 2.
    bool SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights,
                    const Vector3& size);
    int ResolutionX() const { return resolutionX_; }
    int ResolutionZ() const { return resolutionZ_; }
    const std::vector<float>& Heights() const { return heights_; }
    const Vector3& Size() const { return size_; }
    // Height in metres above the object's origin at a local (x, z) point, bilinear.
    float SampleHeight(float localX, float localZ) const;
    // Texture coordinate (0..1) of a world point projected onto the terrain.
    Vector2 TextureCoordAt(const Vector3& worldPoint) const;

protected:
    engine::Bounds LocalBounds() const override;

private:
    int resolutionX_ = 0;
    int resolutionZ_ = 0;
    std::vector<float> heights_;
    Vector3 size_;
};

}  // namespace engine
