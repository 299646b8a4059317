#pragma once
// Internal to engine/physics: the heightfield shape the world builds for a TerrainCollider.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine::detail {

// btHeightfieldTerrainShape with its triangle walk done inline. Every query and contact test on
// a terrain (sweeps, the capsule's contacts, overlap tests) asks for the triangles under a box;
// Bullet builds each vertex through two out-of-line calls (one of them virtual), which at a
// thousand characters is a visible share of a frame. For float samples with Y up (what the world
// builds) the walk here hands over the same triangles, in the same order, with the same vertex
// bits, part and triangle indices as Bullet's own; any other kind of heightfield walks Bullet's.
class HeightfieldShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // processAllTriangles for a callback that drops, before anything else, every triangle lying
    // wholly to one side of [clipMin, clipMax] on some axis: the triangles of cells wholly to one
    // side in x or z are not handed over at all.
    void ProcessTrianglesWithin(btTriangleCallback* callback, const btVector3& aabbMin,
                                const btVector3& aabbMax, const btVector3& clipMin,
                                const btVector3& clipMax) const;

    // btHeightfieldTerrainShape::performRaycast (the walk of a ray test, in the field's frame):
    // a ray within one cell (a vertical one) has that cell's vertices computed inline, the same
    // bits in the same order; any other ray, or any other kind of heightfield, walks Bullet's.
    void PerformRaycast(btTriangleCallback* callback, const btVector3& raySource,
                        const btVector3& rayTarget) const;

    // Bullet's own walk, for comparison.
    void BulletProcessAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                   const btVector3& aabbMax) const {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

private:
    // Bullet's getVertex for float samples with Y up, its values read once per walk:
    // ((-width / 2) + x, height - originY, (-length / 2) + y), scaled.
    struct FloatVertices {
        const float* samples;
        int stride;
        btScalar firstX;
        btScalar firstZ;
        btScalar originY;
        btVector3 scaling;
        void operator()(int x, int y, btVector3& out) const {
            const btScalar height = samples[(y * stride) + x];
            out.setValue(firstX + x, height - originY, firstZ + y);
            out *= scaling;
        }
    };
    FloatVertices Vertices() const {
        return {m_heightfieldDataFloat,    m_heightStickWidth,   -m_width / btScalar(2.0),
                -m_length / btScalar(2.0), m_localOrigin.getY(), m_localScaling};
    }

    void Walk(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax,
              const btVector3* clipMin, const btVector3* clipMax) const;
};

}  // namespace engine::detail
