#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The world pose as the walk to the root computes it, with no cache: the reference the kept
// world rotations and positions must match bit for bit.
Quaternion WalkedRotation(const Transform& t) {
    return t.GetParent() ? WalkedRotation(*t.GetParent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 WalkedPoint(const Transform& t, const Vector3& point) {
    const Vector3 inParent =
        t.LocalRotation() * Vector3::Scale(t.LocalScale(), point) + t.LocalPosition();
    return t.GetParent() ? WalkedPoint(*t.GetParent(), inParent) : inParent;
}
Vector3 WalkedPosition(const Transform& t) {
    return t.GetParent() ? WalkedPoint(*t.GetParent(), t.LocalPosition()) : t.LocalPosition();
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Random edits of a forest (local poses, world poses, scales, reparenting with and without the
// world pose kept, detaching, restoring a saved pose, destroying) with reads in between, so that
// some caches hold and others do not: every world rotation, position and axis the same bits as
// the walk gives.
TEST_F(TransformTest, KeptWorldPosesMatchTheWalkAfterEveryEdit) {
    std::vector<Transform*> nodes = {&parent, &child};
    for (int i = 0; i < 22; ++i)
        nodes.push_back(&SceneObject::Create("N" + std::to_string(i)).GetTransform());
    std::uint32_t state = 99u;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    auto value = [&next]() { return static_cast<float>(next(2001)) / 1000.0f - 1.0f; };
    auto any = [&]() -> Transform& {
        return *nodes[next(static_cast<std::uint32_t>(nodes.size()))];
    };
    std::vector<std::pair<Transform*, Transform::LocalPoseState>> saved;
    for (int step = 0; step < 4000; ++step) {
        Transform& t = any();
        switch (next(10)) {
            case 0:
                t.SetLocalPosition({value() * 3, value() * 3, value() * 3});
                break;
            case 1:
                t.SetLocalRotation(Quaternion::Euler(value() * 180, value() * 180, value() * 180));
                break;
            case 2:
                t.SetLocalScale({1.0f + value() * 0.5f, 1.0f + value() * 0.5f, 1.2f});
                break;
            case 3:
                t.SetPositionAndRotation({value() * 5, value(), value() * 5},
                                         Quaternion::Euler(0, value() * 180, value() * 30));
                break;
            case 4:
                t.SetParent(&any(), next(2) == 0);  // refused when it would make a cycle
                break;
            case 5:
                t.SetParent(nullptr, next(2) == 0);
                break;
            case 6:
                saved.push_back({&t, t.SaveLocalPose()});
                break;
            case 7:
                if (!saved.empty()) {
                    saved.back().first->RestoreLocalPose(saved.back().second);
                    saved.pop_back();
                }
                break;
            case 8:
                t.Rotate(Vector3::up, value() * 90, next(2) == 0 ? Space::Self : Space::World);
                break;
            default:
                break;  // reads only
        }
        // Read a few at random first (caches filled part way), then check everything.
        for (int r = 0; r < 3; ++r) {
            Transform& read = any();
            (void)(next(2) == 0 ? read.Position() : read.Forward());
        }
        for (const Transform* n : nodes) {
            ASSERT_TRUE(SameBits(n->Rotation(), WalkedRotation(*n))) << "step " << step;
            ASSERT_TRUE(SameBits(n->Position(), WalkedPosition(*n))) << "step " << step;
            ASSERT_TRUE(SameBits(n->Up(), WalkedRotation(*n) * Vector3::up)) << "step " << step;
        }
        if (step == 3000) {
            // Destroying a subtree in the middle: the survivors stay right.
            Transform& doomed = *nodes[5];
            std::vector<Transform*> keep;
            for (Transform* n : nodes) {
                if (!n->IsChildOf(doomed))
                    keep.push_back(n);
            }
            std::erase_if(saved, [&](const auto& s) { return s.first->IsChildOf(doomed); });
            world.Destroy(&doomed.GetSceneObject());
            nodes = keep;
            if (nodes.empty())
                break;
        }
    }
}
