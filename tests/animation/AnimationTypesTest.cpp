/*
 * Drives an Animator purely through the type registry, the way scene files and scenarios do. The
 * fixture registers the core and animation types and prepares a rigged body with a two-state
 * controller. One test creates the component and sets its fields by name; the other invokes its
 * methods and reads its state. Results are compared with the Animator's own C++ accessors.
 */
#include "engine/animation/AnimationTypes.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"
#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

struct AnimationTypesTest : ::testing::Test {
    TypeRegistry registry;
    World world;
    // Build takes no world argument, so `world` has to be declared, and thereby constructed,
    // before this member.
    SceneObject& body = rig::Build();
    // Null until a test makes its own: one through the registry, the other with AddComponent.
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Rig");
    std::string error;

    AnimationTypesTest() {
        RegisterCoreTypes(registry);
        RegisterAnimationTypes(registry);
        world.AddSystem<AnimationSystem>();
        controller->AddFloat("Speed");
        auto& base = controller->AddLayer("Base");
        base.AddState("Idle", rig::HeadClip("Idle", 0));
        base.AddState("Wave", rig::HeadClip("Wave", 45));
    }
};

}  // namespace

TEST_F(AnimationTypesTest, ScenesCreateAnimatorsAndSetTheirFields) {
    const TypeInfo* type = registry.Find("Animator");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    // The cast on the address gives null for a wrong type, which the next line reports, where a
    // reference cast would throw.
    animator = dynamic_cast<Animator*>(&type->create(body));
    ASSERT_NE(animator, nullptr);
    // An asset travels with its type beside the pointer; the field accepts it by that type, as the
    // clip refused at the end shows.
    ASSERT_TRUE(registry.SetField(
        *animator, "Animator", "controller",
        FieldValue(AssetValue{controller, typeid(AnimatorController), "Rig"}), error))
        << error;
    EXPECT_EQ(animator->GetController(), controller);
    ASSERT_TRUE(
        registry.SetField(*animator, "Animator", "applyRootMotion", FieldValue(false), error));
    EXPECT_FALSE(animator->applyRootMotion);
    FieldValue speed;
    ASSERT_TRUE(registry.GetField(*animator, "Animator", "speed", speed, error));
    EXPECT_EQ(*speed.As<float>(), 1.0f);
    // A clip is not a controller.
    auto clip = rig::HeadClip("Clip", 0);
    EXPECT_FALSE(registry.SetField(*animator, "Animator", "controller",
                                   FieldValue(AssetValue{clip, typeid(AnimationClip), "Clip"}),
                                   error));
}

TEST_F(AnimationTypesTest, ScenariosCallOperationsAndProbeTheState) {
    animator = &body.AddComponent<Animator>();
    animator->SetController(controller);
    // One step gets the animator running before operations are invoked on it.
    world.Step(1.0f / 60.0f);
    FieldValue result;
    // Arguments go in parameter order, each wrapped in the type the method takes: a std::string
    // for the name, a float for the value.
    FieldValue args[] = {FieldValue(std::string("Speed")), FieldValue(2.5f)};
    ASSERT_TRUE(registry.Invoke(*animator, "Animator", "SetFloat", args, result, error)) << error;
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    // A fade of 0 s completes at once, so the single step below is enough for Wave to be the
    // current state.
    FieldValue fade[] = {FieldValue(std::string("Wave")), FieldValue(0.0f)};
    ASSERT_TRUE(
        registry.Invoke(*animator, "Animator", "CrossFadeInFixedTime", fade, result, error));
    world.Step(1.0f / 60.0f);
    FieldValue state;
    ASSERT_TRUE(registry.GetField(*animator, "Animator", "currentState", state, error));
    EXPECT_EQ(*state.As<std::string>(), "Wave");
    // Enum arguments are passed as an EnumValue around the number.
    FieldValue bone[] = {FieldValue(EnumValue{static_cast<int>(HumanBodyBones::Head)})};
    ASSERT_TRUE(registry.Invoke(*animator, "Animator", "GetBonePosition", bone, result, error));
    // Exact equality holds because no step runs between the two reads of the bone.
    EXPECT_EQ(*result.As<Vector3>(), animator->GetBoneTransform(HumanBodyBones::Head)->Position());
    // Computed state cannot be written.
    EXPECT_FALSE(registry.SetField(*animator, "Animator", "currentState",
                                   FieldValue(std::string("Idle")), error));
}
