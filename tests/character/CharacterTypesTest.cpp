/*
 * Checks that the type registry describes the character classes correctly and that its by-name
 * access reaches a live controller. The fixture registers the core types first and the character
 * types after them, so every test starts with a freshly filled registry. The first test looks at
 * the descriptions alone; the second reads a field, writes a field and calls a method on the
 * controller of a course rig.
 */
#include "game/character/CharacterTypes.h"

#include <gtest/gtest.h>

#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"
#include "tests/character/CharacterCourse.h"

using namespace engine;

namespace {

struct CharacterTypesTest : ::testing::Test {
    TypeRegistry registry;
    CharacterTypesTest() {
        RegisterCoreTypes(registry);
        RegisterCharacterTypes(registry);
    }
};

TEST_F(CharacterTypesTest, TheControllerIsAnIControllerWithItsDefaults) {
    const TypeInfo* type = registry.Find("TPController");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(registry.IsA(*type, "IController"));
    EXPECT_TRUE(registry.IsA(*registry.Find("StandaloneController"), "InputController"));
    const FieldInfo* jumpHeight = registry.FindField(*type, "jumpHeight");
    ASSERT_NE(jumpHeight, nullptr);
    ASSERT_TRUE(jumpHeight->defaultValue);
    EXPECT_EQ(jumpHeight->defaultValue(), FieldValue(4.0f));
    EXPECT_NE(registry.FindField(*type, "freeSpeed"), nullptr);
    EXPECT_NE(registry.FindMethod(*type, "IsGrounded"), nullptr);
}

TEST_F(CharacterTypesTest, ProbesReadTheRunTimeStateByName) {
    course::Rig rig({course::FLAT, 0, -60});
    rig.controller->Jump();
    FieldValue value;
    std::string error;
    // ASSERT rather than EXPECT, because comparing value means nothing after a failed read; the
    // failure then prints the registry's own error text.
    ASSERT_TRUE(registry.GetField(*rig.controller, "TPController", "isJumping", value, error))
        << error;
    EXPECT_EQ(value, FieldValue(rig.controller->IsJumping()));
    ASSERT_TRUE(
        registry.SetField(*rig.controller, "TPController", "jumpHeight", FieldValue(6.0f), error))
        << error;
    EXPECT_FLOAT_EQ(rig.controller->GetJumpHeight(), 6.0f);
    FieldValue result;
    // Named through the base type IController here, although the object is the rig's controller.
    ASSERT_TRUE(
        registry.Invoke(*rig.controller, "IController", "GetColliderHeight", {}, result, error))
        << error;
    EXPECT_EQ(result, FieldValue(course::HEIGHT));
}

}  // namespace
