#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct TransformTest : ::testing::Test {
    World world;
    Transform& parent = SceneObject::Create("Parent").GetTransform();
    Transform& child = SceneObject::Create("Child").GetTransform();
};

TEST_F(TransformTest, ChildPoseComposesWithTheParent) {
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {3, 2, 3});  // forward of a parent turned right is +X, scaled 2
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(parent.TransformDirection(Vector3::forward), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseWhenAsked) {
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 45, 0));
    child.SetPosition({1, 1, 1});
    child.SetRotation(Quaternion::Euler(10, 20, 30));
    const Quaternion before = child.Rotation();
    ASSERT_TRUE(child.SetParent(&parent, true));
    ExpectNear(child.Position(), {1, 1, 1});
    EXPECT_GT(Quaternion::Dot(child.Rotation(), before) * Quaternion::Dot(child.Rotation(), before),
              0.9999f);
    ASSERT_TRUE(child.SetParent(nullptr, false));
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(TransformTest, CyclesAreRefused) {
    ASSERT_TRUE(child.SetParent(&parent));
    EXPECT_FALSE(parent.SetParent(&child));
    EXPECT_FALSE(parent.SetParent(&parent));
    EXPECT_EQ(parent.GetParent(), nullptr);
}

TEST_F(TransformTest, FindByPathAndByName) {
    Transform& grandchild = SceneObject::Create("Grandchild").GetTransform();
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    EXPECT_EQ(parent.Find("Child/Grandchild"), &grandchild);
    EXPECT_EQ(parent.Find("Grandchild"), nullptr);
    EXPECT_EQ(parent.FindDeep("Grandchild"), &grandchild);
    EXPECT_EQ(world.Find("Parent/Child/Grandchild"), &grandchild.GetSceneObject());
    EXPECT_EQ(grandchild.GetSceneObject().Path(), "Parent/Child/Grandchild");
    EXPECT_EQ(&grandchild.GetRoot(), &parent);
}

TEST_F(TransformTest, LookAtAndRotate) {
    parent.SetPosition({0, 0, 0});
    parent.LookAt({0, 0, -5});
    ExpectNear(parent.Forward(), {0, 0, -1});
    parent.SetRotation(Quaternion::identity);
    parent.Rotate({0, 90, 0});
    ExpectNear(parent.Forward(), {1, 0, 0});
    parent.Rotate(Vector3::right, 90, Space::World);
    ExpectNear(parent.Forward(), {1, 0, 0});
    ExpectNear(parent.Up(), {0, 0, 1});
}

TEST_F(TransformTest, VersionChangesOnEveryLocalChange) {
    const auto v0 = child.Version();
    child.SetLocalPosition({1, 0, 0});
    const auto v1 = child.Version();
    child.SetParent(&parent);
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, child.Version());
}

}  // namespace

// Every setter refuses NaN and infinities: the pose stays, and one error names the object.
// A setting far out of its range (a speed of 1e30) pushes an object kilometres away in a frame:
// positions past the world's extent and scales past the same factor are refused like NaN, with
// one message naming the object; the extent itself is still accepted.
TEST_F(TransformTest, PositionsAndScalesPastTheWorldExtentAreRefusedWithOneMessage) {
    child.SetParent(&parent);
    parent.SetPosition({1, 2, 3});
    LogCapture capture;
    const Vector3 position = child.Position();
    const float far = 1.0e30f;
    child.SetPosition({far, 0, 0});
    child.SetLocalPosition({0, -2.0e6f, 0});
    child.SetPositionAndRotation({0, 0, far}, Quaternion::identity);
    child.Translate({0, 3.0e6f, 0});
    child.SetLocalScale({1, far, 1});
    parent.SetPosition({0, 0, -far});
    EXPECT_EQ(child.Position(), position);
    EXPECT_EQ(child.LocalScale(), Vector3::one);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "one for each object";
    EXPECT_TRUE(
        capture.Contains("Transform of \"Parent/Child\": a position of more than 1000000 m"));
    EXPECT_TRUE(capture.Contains("Transform of \"Parent\""));
    child.SetPosition({Transform::MAX_EXTENT, -Transform::MAX_EXTENT, 0});
    ExpectNear(child.Position(), {Transform::MAX_EXTENT, -Transform::MAX_EXTENT, 0}, 0.1f);
    child.SetLocalScale({Transform::MAX_EXTENT, 1, 1});
    EXPECT_EQ(child.LocalScale().x, Transform::MAX_EXTENT);
}

TEST_F(TransformTest, NonFiniteValuesAreRefusedWithOneMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    child.SetParent(&parent);
    parent.SetPosition({1, 2, 3});
    child.SetLocalPosition({0, 1, 0});
    LogCapture capture;
    const Vector3 position = child.Position();
    const Quaternion rotation = child.Rotation();
    const Vector3 scale = child.LocalScale();
    child.SetPosition({nan, 0, 0});
    child.SetLocalPosition({0, inf, 0});
    child.SetPositionAndRotation({0, 0, -inf}, Quaternion(nan, 0, 0, 1));
    child.SetRotation(Quaternion(0, inf, 0, 1));
    child.SetLocalRotation(Quaternion(0, 0, nan, 1));
    child.SetEulerAngles({nan, 0, 0});
    child.SetLocalScale({1, nan, 1});
    child.Translate({inf, 0, 0});
    child.Rotate({0, nan, 0});
    EXPECT_EQ(child.Position(), position);
    EXPECT_EQ(child.Rotation(), rotation);
    EXPECT_EQ(child.LocalScale(), scale);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("Transform of \"Parent/Child\""));
    // A parent with a zero scale cannot place a child in world space either.
    parent.SetLocalScale({0, 0, 0});
    child.SetPosition({5, 5, 5});
    EXPECT_TRUE(std::isfinite(child.LocalPosition().x));
    // Finite values still go through.
    parent.SetLocalScale({1, 1, 1});
    child.SetPosition({4, 5, 6});
    ExpectNear(child.Position(), {4, 5, 6});
}
