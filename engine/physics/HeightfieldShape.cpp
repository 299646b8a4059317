// The walks below follow btHeightfieldTerrainShape::processAllTriangles and performRaycast
// (its one-cell case, with ProcessTrianglesAction::exec) of Bullet 3.24 (zlib licence, Copyright
// (c) 2003-2009 Erwin Coumans, http://bulletphysics.org), altered: the vertices are computed
// inline for float samples with Y up; the arithmetic and the order of operations are Bullet's, so
// the bits are too.
#include "engine/physics/bullet/HeightfieldShape.h"

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include <cmath>
#include <typeinfo>

namespace engine::detail {

namespace {

int Quantized(btScalar x) {
    if (x < 0.0)
        return static_cast<int>(x - 0.5);
    return static_cast<int>(x + 0.5);
}

btHeightfieldTerrainShape::Range MinMaxRange(btScalar a, btScalar b, btScalar c) {
    using Range = btHeightfieldTerrainShape::Range;
    if (a > b) {
        if (b > c)
            return Range(c, a);
        else if (a > c)
            return Range(b, a);
        else
            return Range(b, c);
    } else {
        if (a > c)
            return Range(c, b);
        else if (b > c)
            return Range(a, b);
        else
            return Range(a, c);
    }
}

}  // namespace

void HeightfieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    if (m_heightDataType != PHY_FLOAT || m_upAxis != 1) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    // The simulation's contact test of a convex body against the field drops, first thing, every
    // triangle lying wholly to one side of the box it asked with.
    if (typeid(*callback) == typeid(btConvexTriangleCallback)) {
        const auto* contacts = static_cast<const btConvexTriangleCallback*>(callback);
        if (contacts->getAabbMin() == aabbMin && contacts->getAabbMax() == aabbMax) {
            Walk(callback, aabbMin, aabbMax, &aabbMin, &aabbMax);
            return;
        }
    }
    Walk(callback, aabbMin, aabbMax, nullptr, nullptr);
}

void HeightfieldShape::ProcessTrianglesWithin(btTriangleCallback* callback,
                                              const btVector3& aabbMin, const btVector3& aabbMax,
                                              const btVector3& clipMin,
                                              const btVector3& clipMax) const {
    if (m_heightDataType != PHY_FLOAT || m_upAxis != 1) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    Walk(callback, aabbMin, aabbMax, &clipMin, &clipMax);
}

void HeightfieldShape::PerformRaycast(btTriangleCallback* callback, const btVector3& raySource,
                                      const btVector3& rayTarget) const {
    if (m_heightDataType != PHY_FLOAT || m_upAxis != 1) {
        performRaycast(callback, raySource, rayTarget);
        return;
    }
    // Bullet's: transform to cell-local.
    btVector3 beginPos = raySource / m_localScaling;
    btVector3 endPos = rayTarget / m_localScaling;
    beginPos += m_localOrigin;
    endPos += m_localOrigin;
    const int iBeginX = static_cast<int>(floor(beginPos[0]));
    const int iBeginZ = static_cast<int>(floor(beginPos[2]));
    const int iEndX = static_cast<int>(floor(endPos[0]));
    const int iEndZ = static_cast<int>(floor(endPos[2]));
    if (iBeginX != iEndX || iBeginZ != iEndZ) {
        performRaycast(callback, raySource, rayTarget);
        return;
    }
    // The one quad (Bullet's ProcessTrianglesAction::exec), with getVertex inline.
    const int x = iBeginX;
    const int z = iEndZ;
    if (x < 0 || z < 0 || x >= m_heightStickWidth - 1 || z >= m_heightStickLength - 1)
        return;
    const FloatVertices vertex = Vertices();
    btVector3 vertices[3];
    if (m_flipQuadEdges || (m_useDiamondSubdivision && (((z + x) & 1) > 0))) {
        vertex(x, z, vertices[0]);
        vertex(x + 1, z, vertices[1]);
        vertex(x + 1, z + 1, vertices[2]);
        callback->processTriangle(vertices, x, z);
        vertex(x, z, vertices[0]);
        vertex(x + 1, z + 1, vertices[1]);
        vertex(x, z + 1, vertices[2]);
        callback->processTriangle(vertices, x, z);
    } else {
        vertex(x, z, vertices[0]);
        vertex(x, z + 1, vertices[1]);
        vertex(x + 1, z, vertices[2]);
        callback->processTriangle(vertices, x, z);
        vertex(x + 1, z, vertices[0]);
        vertex(x, z + 1, vertices[1]);
        vertex(x + 1, z + 1, vertices[2]);
        callback->processTriangle(vertices, x, z);
    }
}

void HeightfieldShape::Walk(btTriangleCallback* callback, const btVector3& aabbMin,
                            const btVector3& aabbMax, const btVector3* clipMin,
                            const btVector3* clipMax) const {
    // Scale the box down into grid units and shift it by the local origin.
    btVector3 localAabbMin = aabbMin * btVector3(1.f / m_localScaling[0], 1.f / m_localScaling[1],
                                                 1.f / m_localScaling[2]);
    btVector3 localAabbMax = aabbMax * btVector3(1.f / m_localScaling[0], 1.f / m_localScaling[1],
                                                 1.f / m_localScaling[2]);
    localAabbMin += m_localOrigin;
    localAabbMax += m_localOrigin;

    // Grid points around the box, one more on each side (a box between grid points).
    auto quantize = [this](const btVector3& point, int* out) {
        btVector3 clamped(point);
        clamped.setMax(m_localAabbMin);
        clamped.setMin(m_localAabbMax);
        out[0] = Quantized(clamped.getX());
        out[1] = Quantized(clamped.getY());
        out[2] = Quantized(clamped.getZ());
    };
    int quantizedMin[3];
    int quantizedMax[3];
    quantize(localAabbMin, quantizedMin);
    quantize(localAabbMax, quantizedMax);
    for (int i = 0; i < 3; ++i) {
        quantizedMin[i]--;
        quantizedMax[i]++;
    }
    int startX = 0;
    int endX = m_heightStickWidth - 1;
    int startJ = 0;
    int endJ = m_heightStickLength - 1;
    if (quantizedMin[0] > startX)
        startX = quantizedMin[0];
    if (quantizedMax[0] < endX)
        endX = quantizedMax[0];
    if (quantizedMin[2] > startJ)
        startJ = quantizedMin[2];
    if (quantizedMax[2] < endJ)
        endJ = quantizedMax[2];

    const FloatVertices vertex = Vertices();

    // Every triangle of cell (x, j) has corners on both of its columns and both of its rows, so
    // its x bounds are those of the column's two vertex x values (z likewise): a column or row
    // wholly to one side of the clip box holds only triangles wholly outside it.
    auto outside = [](btScalar a, btScalar b, btScalar lo, btScalar hi) {
        return btMin(a, b) > hi || btMax(a, b) < lo;
    };
    const Range aabbUpRange(aabbMin[1], aabbMax[1]);
    for (int j = startJ; j < endJ; j++) {
        if (clipMin != nullptr && outside((vertex.firstZ + j) * vertex.scaling.getZ(),
                                          (vertex.firstZ + (j + 1)) * vertex.scaling.getZ(),
                                          clipMin->getZ(), clipMax->getZ()))
            continue;
        for (int x = startX; x < endX; x++) {
            if (clipMin != nullptr && outside((vertex.firstX + x) * vertex.scaling.getX(),
                                              (vertex.firstX + (x + 1)) * vertex.scaling.getX(),
                                              clipMin->getX(), clipMax->getX()))
                continue;
            btVector3 vertices[3];
            int indices[3] = {0, 1, 2};
            if (m_flipTriangleWinding) {
                indices[0] = 2;
                indices[2] = 0;
            }
            if (m_flipQuadEdges || (m_useDiamondSubdivision && !((j + x) & 1)) ||
                (m_useZigzagSubdivision && !(j & 1))) {
                vertex(x, j, vertices[indices[0]]);
                vertex(x, j + 1, vertices[indices[1]]);
                vertex(x + 1, j + 1, vertices[indices[2]]);
                Range upRange = MinMaxRange(vertices[0][1], vertices[1][1], vertices[2][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x, j);
                vertices[indices[1]] = vertices[indices[2]];
                vertex(x + 1, j, vertices[indices[2]]);
                upRange.min = btMin(upRange.min, vertices[indices[2]][1]);
                upRange.max = btMax(upRange.max, vertices[indices[2]][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x + 1, j);
            } else {
                vertex(x, j, vertices[indices[0]]);
                vertex(x, j + 1, vertices[indices[1]]);
                vertex(x + 1, j, vertices[indices[2]]);
                Range upRange = MinMaxRange(vertices[0][1], vertices[1][1], vertices[2][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x, j);
                vertices[indices[0]] = vertices[indices[2]];
                vertex(x + 1, j + 1, vertices[indices[2]]);
                upRange.min = btMin(upRange.min, vertices[indices[2]][1]);
                upRange.max = btMax(upRange.max, vertices[indices[2]][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x + 1, j);
            }
        }
    }
}

}  // namespace engine::detail
