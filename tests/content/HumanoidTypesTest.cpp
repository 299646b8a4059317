#include "content/humanoid/HumanoidTypes.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

TEST(HumanoidTypesTest, ControllerAndClipsAreGlobalAssetsByName) {
    TypeRegistry registry;
    RegisterCoreTypes(registry);
    RegisterAnimationTypes(registry);
    content::RegisterHumanoidTypes(registry);
    const AssetValue* controller = registry.FindGlobalAsset("Humanoid", typeid(AnimatorController));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(static_cast<const AnimatorController*>(controller->asset.get())->Name(), "Humanoid");
    const AssetValue* walk = registry.FindGlobalAsset("Humanoid/Walk", typeid(AnimationClip));
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(static_cast<const AnimationClip*>(walk->asset.get())->IsLooping());
    EXPECT_NE(registry.FindGlobalAsset("Humanoid/FromBack", typeid(AnimationClip)), nullptr);
    EXPECT_EQ(registry.FindGlobalAsset("Humanoid", typeid(AnimationClip)), nullptr);
}
