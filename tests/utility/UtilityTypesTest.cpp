/*
 * Registers the core types and then the utility types, and looks records, fields and an enum value
 * up by name.
 */
#include "game/utility/UtilityTypes.h"

#include <gtest/gtest.h>

#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

TEST(UtilityTypesTest, RecordsAndFlagsAreRegistered) {
    TypeRegistry registry;
    RegisterCoreTypes(registry);
    RegisterUtilityTypes(registry);
    const TypeInfo* box = registry.Find("BoxPoint");
    // Find answers null for an unknown name, so the test has to stop here before the pointer is
    // used.
    ASSERT_NE(box, nullptr);
    EXPECT_NE(registry.FindField(*box, "center"), nullptr);
    ASSERT_NE(registry.Find("ClipPlanePoints"), nullptr);
    EXPECT_NE(registry.FindField(*registry.Find("ClipPlanePoints"), "LowerRight"), nullptr);
    const TypeInfo* flags = registry.Find("HitBarPoints");
    ASSERT_NE(flags, nullptr);
    int value = 0;
    ASSERT_TRUE(flags->EnumValueOf("Bottom", value));
    EXPECT_EQ(value, 4);
}

}  // namespace
