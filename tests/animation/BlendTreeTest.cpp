#include "engine/animation/BlendTree.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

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
    float w[1] = {7.0f};
    empty.ComputeWeights(1.0f, 0.0f, w);  // writes nothing for no children
    EXPECT_EQ(w[0], 7.0f);
    const BlendTree one = Line({5.0f});
    one.ComputeWeights(-100.0f, 0.0f, w);
    EXPECT_EQ(w[0], 1.0f);
}
