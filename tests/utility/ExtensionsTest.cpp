#include "game/utility/Extensions.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"

using engine::Vector3;
using Tarnwick::Utility::ArgumentError;
using Tarnwick::Utility::ArgumentNullError;
using Tarnwick::Utility::Extensions;

namespace {

enum class Colors : int { None = 0, Red = 1, Green = 2, Blue = 4 };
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
        Extensions::Append<int>(a, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "The appended object cannot be null");
    }
    try {
        Extensions::Append(std::string_view("ab"), std::string_view("cd"));
        FAIL() << "no error";
    } catch (const ArgumentNullError&) {
        FAIL() << "wrong error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The argument must be an enumerable");
    }
}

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
    for (const Case& c :
         {Case{"AddSpaces", "Add Spaces"}, Case{"Add Spaces", "Add Spaces"}, Case{"", ""},
          Case{"a", "a"}, Case{"ABC", "A B C"}, Case{"healthBar", "health Bar"},
          Case{"ДневнаяНаграда", "Дневная Награда"}}) {
        EXPECT_EQ(Extensions::AddSpaces(c.text), c.expected);
    }
}

TEST(ExtensionsTest, DifferenceAndCenter) {
    EXPECT_EQ(Extensions::Difference({1, 2, 3}, {4, 6, 8}), (Vector3{3, 4, 5}));
    EXPECT_EQ(Extensions::CenterOfVectors({{0, 0, 0}, {2, 4, 6}}), (Vector3{1, 2, 3}));
    EXPECT_EQ(Extensions::CenterOfVectors({}), Vector3::zero);
}

TEST(ExtensionsTest, SceneHelpersReachTheRightObjects) {
    engine::World world;
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    engine::SceneObject& child = engine::SceneObject::Create("Child");
    engine::SceneObject& grandChild = engine::SceneObject::Create("GrandChild");
    child.GetTransform().SetParent(&root.GetTransform());
    grandChild.GetTransform().SetParent(&child.GetTransform());

    Extensions::SetActiveChildren(root, false);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_TRUE(grandChild.ActiveSelf());

    Extensions::SetLayerRecursively(root, 21);
    EXPECT_EQ(root.Layer(), 21);
    EXPECT_EQ(child.Layer(), 21);
    EXPECT_EQ(grandChild.Layer(), 21);
}

}  // namespace
