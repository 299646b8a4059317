/*
 * Exercises static helper functions of two kinds. The pure ones, on arrays, angles, flags, text
 * and vectors, need no set-up and are checked against fixed inputs, including the errors they
 * throw. The others work on scene objects, a camera, colliders or bodies, so their tests construct
 * a World first and create the objects afterwards. The probe test also steps that World after
 * placing its colliders and before asking what blocks the view.
 */
#include "game/utility/Extensions.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

using engine::Vector3;
using Tarnwick::Utility::ArgumentError;
using Tarnwick::Utility::ArgumentNullError;
using Tarnwick::Utility::ClipPlanePoints;
using Tarnwick::Utility::Extensions;
using Tarnwick::Utility::HitBarPoints;

namespace {

// Apart from None each value is a single bit, so the number 3 stands for Red and Green together.
enum class Colors : int { None = 0, Red = 1, Green = 2, Blue = 4 };
// A second enum type for the mismatch case. Small has the same value as Red, so nothing but the
// type can tell them apart.
enum class Sizes : std::uint32_t { Small = 1, Large = 2 };

TEST(ExtensionsTest, AppendJoinsInOrder) {
    const std::vector<int> a{1, 2};
    const std::vector<int> b{3, 4, 5};
    EXPECT_EQ(Extensions::Append(a, &b), (std::vector<int>{1, 2, 3, 4, 5}));
    const std::vector<int> none;
    EXPECT_EQ(Extensions::Append(none, &b), b);
}

TEST(ExtensionsTest, AppendFailsOnAMissingArrayOrOnText) {
    const std::vector<int> a{1};
    try {
        // The second array is passed by pointer, which is how a missing one can be expressed. With
        // int written out, the element type need not be deduced from nullptr.
        Extensions::Append<int>(a, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "The appended object cannot be null");
    }
    try {
        Extensions::Append(std::string_view("ab"), std::string_view("cd"));
        FAIL() << "no error";
    } catch (const ArgumentNullError&) {
        // This handler stands ahead of the one for ArgumentError, so a null error thrown for text
        // fails the test even if one error type derives from the other.
        FAIL() << "wrong error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The argument must be an enumerable");
    }
}

// At most one turn is added or removed, and only outside -180 to 180: 190 becomes -170, but 900
// becomes 540 and is still out of range. Both ends are kept as they are, so 180 does not turn into
// -180. A result within the range therefore needs an input between -540 and 540.
TEST(ExtensionsTest, NormalizeAngleCorrectsOnce) {
    EXPECT_EQ(Extensions::NormalizeAngle({190, -190, 90}), (Vector3{-170, 170, 90}));
    EXPECT_EQ(Extensions::NormalizeAngle({540, 900, 180}), (Vector3{180, 540, 180}));
    EXPECT_EQ(Extensions::NormalizeAngle({-180, -540, 0}), (Vector3{-180, -180, 0}));
}

TEST(ExtensionsTest, ClampAngleWrapsByWholeTurnsThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Whole turns come off until the angle lies within -360 to 360, ends included, so 720 gives
    // 360 and not 0; then the limits apply. 1e30f is so large that taking 360 from it changes
    // nothing, so the remainder has to be computed directly rather than turn by turn. Infinity has
    // no remainder and must end at the limit on its side.
    for (const Case& c :
         {Case{725, -40, 80, 5}, Case{-400, -40, 80, -40}, Case{370, 0, 360, 10},
          Case{720, 0, 400, 360}, Case{-720, -400, 0, -360}, Case{360, 0, 400, 360},
          Case{1e30f, -1000, 1000, 120}, Case{inf, -40, 80, 80}, Case{-inf, -40, 80, -40}}) {
        EXPECT_FLOAT_EQ(Extensions::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

TEST(ExtensionsTest, ContainsComparesBitsAndRefusesMixedTypes) {
    EXPECT_TRUE(Extensions::Contains(static_cast<Colors>(3), Colors::Green));
    EXPECT_FALSE(Extensions::Contains(Colors::Red, Colors::Blue));
    // None has no bit to share, so it is not contained even in itself.
    EXPECT_FALSE(Extensions::Contains(Colors::None, Colors::None));
    try {
        Extensions::Contains(Colors::Red, Sizes::Small);
        FAIL() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Type Mismatch");
    }
}

TEST(ExtensionsTest, AddSpacesBeforeCapitals) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first letter gets no space, nor does a capital that already follows one, while a run of
    // capitals is split letter by letter. The Cyrillic row needs capitals to be recognised by
    // character and not by byte, since each of its letters takes two bytes in UTF-8.
    for (const Case& c :
         {Case{"AddSpaces", "Add Spaces"}, Case{"Add Spaces", "Add Spaces"}, Case{"", ""},
          Case{"a", "a"}, Case{"ABC", "A B C"}, Case{"healthBar", "health Bar"},
          Case{"ДневнаяНаграда", "Дневная Награда"}}) {
        EXPECT_EQ(Extensions::AddSpaces(c.text), c.expected);
    }
}

TEST(ExtensionsTest, DifferenceAndCenter) {
    // The first argument is taken from the second: 4 - 1, 6 - 2, 8 - 3.
    EXPECT_EQ(Extensions::Difference({1, 2, 3}, {4, 6, 8}), (Vector3{3, 4, 5}));
    EXPECT_EQ(Extensions::CenterOfVectors({{0, 0, 0}, {2, 4, 6}}), (Vector3{1, 2, 3}));
    // An empty list has no average, and the answer is zero rather than a division by the count.
    EXPECT_EQ(Extensions::CenterOfVectors({}), Vector3::zero);
}

TEST(ExtensionsTest, SceneHelpersReachTheRightObjects) {
    engine::World world;
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    engine::SceneObject& child = engine::SceneObject::Create("Child");
    engine::SceneObject& grandChild = engine::SceneObject::Create("GrandChild");
    child.GetTransform().SetParent(&root.GetTransform());
    grandChild.GetTransform().SetParent(&child.GetTransform());

    // Only the direct children's own flags change: the root and the grandchild keep theirs. The
    // layer call further down differs in both respects, as it includes the root and goes down
    // through the levels.
    Extensions::SetActiveChildren(root, false);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_TRUE(grandChild.ActiveSelf());

    Extensions::SetLayerRecursively(root, 21);
    EXPECT_EQ(root.Layer(), 21);
    EXPECT_EQ(child.Layer(), 21);
    EXPECT_EQ(grandChild.Layer(), 21);
}

TEST(ExtensionsTest, NearClipPlanePointsScaleWithTheMargin) {
    engine::World world;
    engine::SceneObject& object = engine::SceneObject::Create("Camera");
    object.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // looking along +x
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(90.0f);
    camera.nearClipPlane = 0.5f;
    camera.SetAspect(2.0f);
    const Vector3 pos{1, 2, 3};
    const ClipPlanePoints plain = Extensions::NearClipPlanePoints(camera, pos, 0.0f);
    // Half height = 0.5 * tan(45) = 0.5, half width = 1; right is -z, up is +y, forward +x.
    auto near = [](Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-5f; };
    // The plane's centre is 0.5 ahead of the position, at (1.5, 2, 3). Upper left is 0.5 up and 1
    // to the left, and left is +z here, which gives y 2.5 and z 4.
    EXPECT_TRUE(near(plain.UpperLeft, {1.5f, 2.5f, 4.0f}));
    EXPECT_TRUE(near(plain.UpperRight, {1.5f, 2.5f, 2.0f}));
    EXPECT_TRUE(near(plain.LowerLeft, {1.5f, 1.5f, 4.0f}));
    EXPECT_TRUE(near(plain.LowerRight, {1.5f, 1.5f, 2.0f}));

    // A margin of 0.5 moves a corner to 1 + 0.5 times its distance from the plane's centre, about
    // 1.118 to 1.677 here, while a margin of 0 leaves it in place.
    const ClipPlanePoints wide = Extensions::NearClipPlanePoints(camera, pos, 0.5f);
    const Vector3 centre{1.5f, 2.0f, 3.0f};
    for (auto [a, b] : {std::pair{plain.UpperLeft, wide.UpperLeft},
                        std::pair{plain.LowerRight, wide.LowerRight}}) {
        EXPECT_NEAR((b - centre).Magnitude(), (a - centre).Magnitude() * 1.5f, 1e-5f);
    }
}

TEST(ExtensionsTest, BoxPointsAndSizeUseTheWorldScale) {
    engine::World world;
    engine::SceneObject& object = engine::SceneObject::Create("Crate");
    object.GetTransform().SetPosition({0, 1, 0});
    object.GetTransform().SetLocalScale({2, 3, 1});
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 2, 4});
    box.SetCenter({0, 0.5f, 0});
    const auto points = Extensions::GetBoxPoint(box);
    // The local centre is scaled before the position is added: 0.5 x 3 + 1 = 2.5. The height is 2
    // x 3 = 6, so top and bottom lie 3 above and below that.
    EXPECT_EQ(points.center, (Vector3{0, 2.5f, 0}));
    EXPECT_EQ(points.top, (Vector3{0, 5.5f, 0}));
    EXPECT_EQ(points.bottom, (Vector3{0, -0.5f, 0}));
    EXPECT_EQ(Extensions::BoxSize(box), (Vector3{2, 6, 4}));
}

TEST(ExtensionsTest, BoundPointReportsOnlyTheBlockedProbes) {
    engine::World world;
    engine::SceneObject& torso = engine::SceneObject::Create("Torso");
    torso.GetTransform().SetPosition({0, 1, 0});
    engine::SceneObject& target = engine::SceneObject::Create("Target");
    target.GetTransform().SetPosition({0, 1, 4});
    auto& box = target.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 2, 0.2f});
    box.SetIsTrigger(true);  // the probes look past the box itself
    world.Step(0.02f);
    {
        engine::LogCapture log;
        EXPECT_EQ(Extensions::GetBoundPoint(box, torso.GetTransform(), engine::LayerMask{1u}),
                  HitBarPoints::None);
        EXPECT_TRUE(log.Lines().empty());
    }
    engine::SceneObject& wall = engine::SceneObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 1, 2});
    // The wall stands halfway to the target and spans y 0.75 to 1.25. A line from the torso at y 1
    // to the box's centre runs into it, while lines to the box's top at 2 and bottom at 0 pass at
    // 1.5 and 0.5.
    wall.AddComponent<engine::BoxCollider>().SetSize({2, 0.5f, 0.2f});  // covers the centre only
    world.Step(0.02f);
    engine::LogCapture log;
    EXPECT_EQ(Extensions::GetBoundPoint(box, torso.GetTransform(), engine::LayerMask{1u}),
              HitBarPoints::Center);
    // The blocking object is named in the log; the clear case above must log nothing.
    EXPECT_TRUE(log.Contains("Wall"));
}

TEST(ExtensionsTest, SetKinematicSkipsTheRootAndPairsBodiesWithColliders) {
    engine::World world;
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    root.AddComponent<engine::RigidBody>();
    auto& rootCollider = root.AddComponent<engine::CapsuleCollider>();
    std::vector<engine::RigidBody*> bodies;
    std::vector<engine::Collider*> colliders;
    for (const char* name : {"Hips", "Spine"}) {
        engine::SceneObject& bone = engine::SceneObject::Create(name);
        bone.GetTransform().SetParent(&root.GetTransform());
        bodies.push_back(&bone.AddComponent<engine::RigidBody>());
        colliders.push_back(&bone.AddComponent<engine::BoxCollider>());
    }
    // A body with no collider of its own at its position in the list.
    engine::SceneObject& loose = engine::SceneObject::Create("Loose");
    loose.GetTransform().SetParent(&root.GetTransform());
    // This makes three bodies against two colliders, so walking both lists with the body's index
    // would run past the end of the shorter one. The third body must still switch.
    bodies.push_back(&loose.AddComponent<engine::RigidBody>());

    // The two settings are opposites: a body that physics moves has its collider on, and a
    // kinematic one has it off.
    Extensions::SetKinematic(root.GetTransform(), false);
    for (auto* body : bodies)
        EXPECT_FALSE(body->IsKinematic());
    for (auto* collider : colliders)
        EXPECT_TRUE(collider->Enabled());
    Extensions::SetKinematic(root.GetTransform(), true);
    for (auto* body : bodies)
        EXPECT_TRUE(body->IsKinematic());
    for (auto* collider : colliders)
        EXPECT_FALSE(collider->Enabled());
    // The root's own body and capsule keep their state through both calls, although they belong to
    // the same tree.
    EXPECT_FALSE(root.GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_TRUE(rootCollider.Enabled());
}

}  // namespace
