/*
 * Checks a box given by centre and full size, and a ray that normalises its direction. The first
 * test changes one box step by step, so its later expectations depend on the earlier calls. The
 * other box tests query a cube of side 2 centred on the origin, whose faces lie at -1 and 1.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/math/MathExpect.h"

using engine::Bounds;
using engine::Ray;
using engine::Vector3;

TEST(BoundsTest, MinMaxContainsEncapsulate) {
    // Extents are half the size, so centre (1, 2, 3) plus and minus (1, 2, 3) gives corners (0, 0,
    // 0) and (2, 4, 6).
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));  // the surface counts
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(-0.1f, 1, 1)));

    b.Encapsulate(Vector3(-2, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // The added box spans (-1, 9, -1) to (1, 11, 1); the union takes the smaller min and larger
    // max on each axis.
    b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-2, 0, -1));
    EXPECT_EQ(b.max(), Vector3(2, 11, 6));
    // The amount is added to the full size, so each face moves out by 1, not 2.
    b.Expand(2.0f);
    EXPECT_EQ(b.min(), Vector3(-3, -1, -2));
    EXPECT_EQ(b.max(), Vector3(3, 12, 7));
}

TEST(BoundsTest, IntersectsClosestPointSqrDistance) {
    Bounds a(Vector3::zero, Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(3, 0, 0), Vector3(1, 1, 1))));
    EXPECT_EQ(a.ClosestPoint(Vector3(5, 0.5f, -7)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(a.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
    // Only the gap outside the box counts: 4 - 1 = 3 on x, 5 - 1 = 4 on y, nothing on z.
    EXPECT_FLOAT_EQ(a.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
    EXPECT_EQ(a.SqrDistance(Vector3::zero), 0.0f);
}

TEST(BoundsTest, IntersectRayTable) {
    Bounds box(Vector3::zero, Vector3(2, 2, 2));
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances run along the normalised direction, so scaling it by 10 still gives 5 - 1 = 4. The
    // diagonal ray goes from corner (-3, -3, -3) to (-1, -1, -1), 2 * sqrt(3). The last ray is
    // already at y = 4 when it reaches z = -1, so it misses.
    const std::vector<Case> cases = {
        {Ray(Vector3(0, 0, -5), Vector3::forward), true, 4.0f},
        {Ray(Vector3(-5, 0.5f, 0), Vector3::right * 10.0f), true, 4.0f},
        {Ray(Vector3(0, 0, -5), Vector3::back), false, 0.0f},     // pointing away
        {Ray(Vector3(0, 3, -5), Vector3::forward), false, 0.0f},  // parallel, outside
        {Ray(Vector3::zero, Vector3::up), true, 0.0f},            // starts inside
        {Ray(Vector3(-3, -3, -3), Vector3::one), true, 2.0f * 1.7320508f},
        {Ray(Vector3(0, 0, -5), Vector3(0, 1, 1)), false, 0.0f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray;
        // On a miss the value left in distance is not checked.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.ray;
        }
    }
}

TEST(RayTest, DirectionIsNormalised) {
    Ray r(Vector3(1, 0, 0), Vector3(0, 0, 10));
    EXPECT_EQ(r.direction, Vector3::forward);
    EXPECT_EQ(r.GetPoint(2.5f), Vector3(1, 0, 2.5f));
    // A zero direction has no unit form; every point on such a ray is its origin.
    Ray none(Vector3(1, 2, 3), Vector3::zero);
    EXPECT_EQ(none.GetPoint(5.0f), Vector3(1, 2, 3));
}
