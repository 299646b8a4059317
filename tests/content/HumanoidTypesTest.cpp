/*
 * Checks what RegisterHumanoidTypes puts into a type registry: a controller, animation clips and a
 * template, each looked up by name and type. The fixture fills a fresh registry for every test, so
 * the lookups need no world. The template test goes further, building two objects from the
 * registered template in a world with an AnimationSystem and stepping one frame to see the
 * animator running.
 */
#include "content/humanoid/HumanoidTypes.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

struct HumanoidTypesTest : ::testing::Test {
    TypeRegistry registry;
    HumanoidTypesTest() {
        RegisterCoreTypes(registry);
        RegisterAnimationTypes(registry);
        content::RegisterHumanoidTypes(registry);
    }
};

}  // namespace

TEST_F(HumanoidTypesTest, ControllerAndClipsAreGlobalAssetsByName) {
    const AssetValue* controller =
        registry.FindGlobalAsset("HumanoidController", typeid(AnimatorController));
    // The lookup must succeed before the cast below, which trusts that the asset really has the
    // type passed as typeid.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(static_cast<const AnimatorController*>(controller->asset.get())->Name(), "Humanoid");
    const AssetValue* walk = registry.FindGlobalAsset("Humanoid/Walk", typeid(AnimationClip));
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(static_cast<const AnimationClip*>(walk->asset.get())->IsLooping());
    EXPECT_NE(registry.FindGlobalAsset("Humanoid/FromBack", typeid(AnimationClip)), nullptr);
    // "Humanoid" is registered as a Template, so asking for a clip of that name must give null:
    // the type has to match as well as the name.
    EXPECT_EQ(registry.FindGlobalAsset("Humanoid", typeid(AnimationClip)), nullptr);
}

TEST_F(HumanoidTypesTest, TemplateBuildsPlayersSharingOneController) {
    World world;
    world.AddSystem<AnimationSystem>();
    const AssetValue* asset = registry.FindGlobalAsset("Humanoid", typeid(Template));
    ASSERT_NE(asset, nullptr);
    const auto* humanoid = static_cast<const Template*>(asset->asset.get());
    SceneObject* a = humanoid->Instantiate({0, 0, 0}, Quaternion::identity);
    SceneObject* b = humanoid->Instantiate({3, 0, 0}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "Player");
    EXPECT_EQ(b->GetTransform().Position(), Vector3(3, 0, 0));
    const auto* controller =
        registry.FindGlobalAsset("HumanoidController", typeid(AnimatorController));
    // Comparing raw pointers proves sharing: a copy of the controller for each player would fail
    // here even with equal contents.
    EXPECT_EQ(a->GetComponent<Animator>()->GetController().get(), controller->asset.get());
    EXPECT_EQ(b->GetComponent<Animator>()->GetController().get(), controller->asset.get());
    // A single 1/60 s frame is enough for layer 0 to report its state.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(a->GetComponent<Animator>()->GetCurrentStateName(0), "Locomotion");
}
