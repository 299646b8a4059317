// The world's heightfield walks its triangles inline; it must hand over exactly what Bullet's own
// walk hands over: the same triangles in the same order, the same vertex bits and indices.
#include "engine/physics/bullet/HeightfieldShape.h"

#include <LinearMath/btAabbUtil2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tests/physics/FloatBits.h"

namespace engine::detail {
namespace {

// Records every triangle as bits; optionally scribbles over the array it is handed (the walk
// reuses that array for the cell's second triangle, so a callback's writes must carry over alike).
struct Recorder : btTriangleCallback {
    explicit Recorder(bool scribble) : scribble(scribble) {}
    Recorder(const btVector3& min, const btVector3& max)
        : scribble(false), clip(true), min(min), max(max) {}
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        // A clipping callback drops triangles wholly to one side of its box first thing.
        if (clip && !TestTriangleAgainstAabb2(triangle, min, max)) {
            ++dropped;
            return;
        }
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < 3; ++i)
                seen.push_back(Bits(triangle[v][i]));
        seen.push_back(static_cast<std::uint32_t>(partId));
        seen.push_back(static_cast<std::uint32_t>(triangleIndex));
        if (scribble)
            triangle[2] += btVector3(0.25f, -0.5f, 0.125f);
    }
    bool scribble;
    bool clip = false;
    btVector3 min, max;
    int dropped = 0;
    std::vector<std::uint32_t> seen;
};

struct Layout {
    const char* name;
    int width;
    int length;
    bool flipQuadEdges;
    bool diamond;
    bool zigzag;
    bool flipWinding;
    btVector3 scaling;
};

TEST(HeightfieldShapeTest, WalksTheSameTrianglesAsBullet) {
    const Layout layouts[] = {
        {"course", 101, 101, false, false, false, false, {2.0f, 1.0f, 2.0f}},
        {"flipped edges", 33, 17, true, false, false, false, {1.5f, 1.0f, 0.7f}},
        {"diamond", 20, 31, false, true, false, false, {0.3f, 2.0f, 0.3f}},
        {"zigzag, winding", 25, 25, false, false, true, true, {1.0f, 1.0f, 1.0f}},
        {"smallest", 2, 2, false, false, false, false, {3.0f, 1.0f, 3.0f}},
    };
    std::mt19937 random(19);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<float> heights(static_cast<std::size_t>(layout.width * layout.length));
        for (float& h : heights)
            h = -3.0f + 7.0f * unit(random);
        HeightfieldShape ours(layout.width, layout.length, heights.data(), -3.0f, 4.0f, 1,
                              layout.flipQuadEdges);
        ours.setUseDiamondSubdivision(layout.diamond);
        ours.setUseZigzagSubdivision(layout.zigzag);
        ours.setFlipTriangleWinding(layout.flipWinding);
        ours.setLocalScaling(layout.scaling);
        btVector3 lo, hi;
        btTransform identity;
        identity.setIdentity();
        ours.getAabb(identity, lo, hi);
        std::size_t triangles = 0;
        int dropsSaved = 0;
        for (int probe = 0; probe < 2000; ++probe) {
            // Boxes from empty to larger than the field, inside, across and outside its edges.
            btVector3 centre, half;
            for (int i = 0; i < 3; ++i) {
                const float span = hi[i] - lo[i];
                centre[i] = lo[i] - 0.2f * span + 1.4f * span * unit(random);
                const float size = probe % 4 == 0 ? 0.0f : unit(random) * unit(random);
                half[i] = size * (probe % 50 == 0 ? span : 4.0f * layout.scaling[i]);
            }
            for (bool scribble : {false, true}) {
                Recorder mine(scribble), bullets(scribble);
                ours.processAllTriangles(&mine, centre - half, centre + half);
                ours.BulletProcessAllTriangles(&bullets, centre - half, centre + half);
                ASSERT_EQ(mine.seen, bullets.seen) << "probe " << probe;
                triangles += mine.seen.size() / 11;
            }
            // Clipped by a box of its own or by the walk's box: the same triangles reach the
            // callback's work, fewer are handed over only to be dropped.
            const btVector3 clipHalf =
                probe % 3 == 0 ? half : half * 0.5f + btVector3(0.1f, 0.1f, 0.1f);
            const btVector3 clipCentre =
                centre + btVector3(unit(random) - 0.5f, 0.0f, unit(random) - 0.5f);
            Recorder mine(clipCentre - clipHalf, clipCentre + clipHalf);
            Recorder bullets(clipCentre - clipHalf, clipCentre + clipHalf);
            ours.ProcessTrianglesWithin(&mine, centre - half, centre + half, mine.min, mine.max);
            ours.BulletProcessAllTriangles(&bullets, centre - half, centre + half);
            ASSERT_EQ(mine.seen, bullets.seen) << "clipped probe " << probe;
            ASSERT_LE(mine.dropped, bullets.dropped);
            dropsSaved += bullets.dropped - mine.dropped;
        }
        EXPECT_GT(triangles, 2000u);  // the probes do reach triangles
        if (layout.width > 2) {
            EXPECT_GT(dropsSaved, 1000);  // and the clipped walk leaves cells out
        }
    }
}

}  // namespace
}  // namespace engine::detail
