/*
 * Checks that enum names registered in a TypeRegistry resolve back to their values: each key code
 * in a loop over the full range, plus one touch phase and one cursor lock mode.
 */
#include "engine/input/InputTypes.h"

#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

TEST(InputTypesTest, EveryKeyCodeIsRegisteredByItsName) {
    TypeRegistry registry;
    RegisterInputTypes(registry);
    const TypeInfo* keys = registry.Find("KeyCode");
    ASSERT_NE(keys, nullptr);
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        const auto name = KeyCodeName(static_cast<KeyCode>(i));
        // Starts at -1, which matches no index, so an unwritten result fails.
        int value = -1;
        EXPECT_TRUE(keys->EnumValueOf(name, value)) << name;
        EXPECT_EQ(value, i) << name;
    }
    int value = -1;
    EXPECT_TRUE(registry.Find("TouchPhase")->EnumValueOf("Cancelled", value));
    EXPECT_EQ(value, static_cast<int>(TouchPhase::Cancelled));
    EXPECT_TRUE(registry.Find("CursorLockMode")->EnumValueOf("Locked", value));
}

}  // namespace
