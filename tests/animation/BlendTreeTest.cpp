/*
 * Checks the weights that a blend tree computes for its children, without an animator or a world.
 * ComputeWeights takes the parameter values directly and writes one weight per child into the
 * caller's buffer, in the order the children were added. The tests cover a line of thresholds, a
 * plane of points, trees with no child or one, and input that is not finite; where a tree has
 * children, the weights must sum to one.
 */
#include "engine/animation/BlendTree.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

// Child i gets the i-th threshold, in the order given, so a test can build an unsorted tree.
BlendTree Line(std::initializer_list<float> thresholds) {
    BlendTree tree;
    tree.SetParameters("Speed");
    for (float t : thresholds)
        tree.AddChild(rig::HeadClip("c", t), t);
    return tree;
}

}  // namespace

TEST(BlendTreeTest, OneDimensionalBlendsTheTwoNeighbours) {
    // Thresholds deliberately out of order: the tree must not rely on sorting.
    const BlendTree tree = Line({0.0f, 2.0f, 1.0f, 3.0f});
    struct Case {
        float x;
        std::array<float, 4> expected;
    };
    // Expected weights follow child order, not threshold order. For 0.25 the neighbours are
    // threshold 0 (child 0) and threshold 1 (child 2), which get 0.75 and 0.25. Values past either
    // end stay on the outermost child.
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 0}}, {0.0f, {1, 0, 0, 0}},       {0.25f, {0.75f, 0, 0.25f, 0}},
        {1.0f, {0, 0, 1, 0}},  {1.5f, {0, 0.5f, 0.5f, 0}}, {3.0f, {0, 0, 0, 1}},
        {7.0f, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::array<float, 4> w{};
        tree.ComputeWeights(c.x, 0.0f, w.data());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-5f) << "x=" << c.x << " child " << i;
    }
}

TEST(BlendTreeTest, TwoDimensionalIsExactAtEachChildAndSumsToOne) {
    BlendTree tree;
    tree.type = BlendTreeType::FreeformCartesian2D;
    tree.SetParameters("Direction", "Speed");
    // The index is the child number used below: 1 is (0, 1) and 2 is (0, 2).
    const Vector2 points[] = {{0, 0},  {0, 1}, {0, 2},  {0, -1}, {1, 0},
                              {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const Vector2& p : points)
        tree.AddChild(rig::HeadClip("c", 0.0f), p);
    std::array<float, BlendTree::MAX_CHILDREN> w{};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        tree.ComputeWeights(points[i].x, points[i].y, w.data());
        EXPECT_NEAR(w[i], 1.0f, 1e-5f) << "child " << i;
    }
    // Between points, and outside the set: positive weights summing to one.
    for (Vector2 p :
         {Vector2{0.3f, 0.6f}, Vector2{-0.5f, 1.5f}, Vector2{3.0f, 3.0f}, Vector2{0.0f, 1.5f}}) {
        tree.ComputeWeights(p.x, p.y, w.data());
        // The buffer has room for the largest tree, so the sum covers just the slots that belong
        // to children.
        float sum = std::accumulate(w.begin(), w.begin() + std::size(points), 0.0f);
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        for (std::size_t i = 0; i < std::size(points); ++i)
            EXPECT_GE(w[i], 0.0f);
    }
    // Halfway between run (0,1) and sprint (0,2) only those two play, half each.
    tree.ComputeWeights(0.0f, 1.5f, w.data());
    EXPECT_NEAR(w[1], 0.5f, 1e-5f);
    EXPECT_NEAR(w[2], 0.5f, 1e-5f);
}

TEST(BlendTreeTest, EmptyAndSingleChildTrees) {
    BlendTree empty;
    // The 7 is a marker: no weight can equal it, so an unwanted write would show.
    float w[1] = {7.0f};
    empty.ComputeWeights(1.0f, 0.0f, w);  // writes nothing for no children
    EXPECT_EQ(w[0], 7.0f);
    const BlendTree one = Line({5.0f});
    // A lone child gets the full weight however far the parameter is from its threshold.
    one.ComputeWeights(-100.0f, 0.0f, w);
    EXPECT_EQ(w[0], 1.0f);
}

// A NaN or infinite parameter blends as 0 and the weights still add up to one; NaN thresholds
// and positions pick one child instead of writing outside the weights.
TEST(BlendTreeTest, NonFiniteParametersAndThresholdsGiveValidWeights) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    BlendTree line = Line({0.0f, 1.0f, 2.0f});
    BlendTree plane;
    plane.type = BlendTreeType::FreeformCartesian2D;
    plane.SetParameters("X", "Y");
    plane.AddChild(rig::HeadClip("a", 0), Vector2(0, 0));
    plane.AddChild(rig::HeadClip("b", 1), Vector2(1, 0));
    plane.AddChild(rig::HeadClip("c", 2), Vector2(0, 1));
    // With NaN thresholds every comparison is false, so a search for neighbours finds none and
    // needs a fallback.
    BlendTree broken = Line({nan, nan});
    BlendTree brokenPlane;
    brokenPlane.type = BlendTreeType::FreeformCartesian2D;
    // Each point has one NaN coordinate, so any distance between them is NaN as well.
    brokenPlane.AddChild(rig::HeadClip("a", 0), Vector2(nan, 0));
    brokenPlane.AddChild(rig::HeadClip("b", 1), Vector2(0, nan));
    for (const BlendTree* tree : {&line, &plane, &broken, &brokenPlane}) {
        // 1e30 is finite, but its square is beyond float range, which tests the distance
        // arithmetic in the plane.
        for (float x : {nan, inf, -inf, 1e30f, 0.5f}) {
            for (float y : {nan, 0.25f}) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                // One guard slot on each side catches a write out of bounds.
                std::array<float, BlendTree::MAX_CHILDREN + 2> w{};
                w.front() = w.back() = -7.0f;
                // Passes the second slot as the start, so child i lands in w[i + 1] and both
                // guards lie just outside the tree's range.
                tree->ComputeWeights(x, y, w.data() + 1);
                EXPECT_EQ(w.front(), -7.0f);
                EXPECT_EQ(w.back(), -7.0f);
                float sum = 0.0f;
                for (std::size_t i = 0; i < tree->children.size(); ++i) {
                    EXPECT_TRUE(std::isfinite(w[i + 1]));
                    EXPECT_GE(w[i + 1], 0.0f);
                    sum += w[i + 1];
                }
                // Holds for the broken trees too: falling back to a single child still has to give
                // it the whole weight.
                EXPECT_NEAR(sum, 1.0f, 1e-5f);
            }
        }
    }
    std::array<float, BlendTree::MAX_CHILDREN> w{};
    line.ComputeWeights(nan, 0, w.data());
    EXPECT_EQ(w[0], 1.0f);  // as at 0
}
