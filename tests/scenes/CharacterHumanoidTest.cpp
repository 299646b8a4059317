// The humanoid template's character: its controller drives the real animator controller and body.
#include <gtest/gtest.h>

#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/Animator.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"

using namespace course;
using Tarnwick::INC;

namespace {

// The course rig, with the humanoid template's character instead of the plain one.
struct HumanoidRig : Rig {
    // Rig gets a callable rather than a finished object, so the humanoid is built during Rig's own
    // construction instead of before it.
    HumanoidRig()
        : Rig([]() -> engine::SceneObject& {
              content::HumanoidOptions options;
              options.visuals = false;
              // The run check below depends on this start: one second at full stick must carry the
              // character from z -60 past -58, so over 2 m.
              options.position = {FLAT, 0, -60};
              return content::HumanoidTemplate::Build(options);
          }) {}
};

TEST(CharacterHumanoidTest, TheTemplatesControllerIsWiredToItsBodyAndAnimator) {
    HumanoidRig rig;
    ASSERT_NE(rig.controller, nullptr);
    EXPECT_EQ(rig.controller->GetAnimator(), rig.player->GetComponent<engine::Animator>());
    EXPECT_NE(rig.controller->GetRigidbody(), nullptr);
    EXPECT_NE(rig.controller->GetCapsuleCollider(), nullptr);
    EXPECT_FLOAT_EQ(rig.controller->GetColliderHeight(), content::HumanoidTemplate::CAPSULE_HEIGHT);
    ASSERT_NE(rig.controller->GetAnimatorHandler(), nullptr);
    // The link has to hold both ways: the controller finds its handler, and the handler points
    // back to the same controller.
    EXPECT_EQ(rig.controller->GetAnimatorHandler()->GetController(), rig.controller);

    // Let the body settle on the ground before any input, since the run and the jump both start
    // from a grounded character.
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.controller->IsGrounded());
    rig.script.SetAxis(std::string(INC::CHAR_VERTICAL), 1.0f);
    rig.Seconds(1.0f);
    engine::Animator& animator = *rig.controller->GetAnimator();
    EXPECT_NEAR(animator.GetFloat(content::HumanoidController::SPEED), 1.0f, 0.05f);
    EXPECT_TRUE(animator.GetBool(content::HumanoidController::IS_GROUNDED));
    EXPECT_GT(rig.player->GetTransform().Position().z, -58.0f);

    rig.script.ButtonDown(std::string(INC::JUMP));
    rig.Seconds(0.05f);
    rig.script.ButtonUp(std::string(INC::JUMP));
    EXPECT_TRUE(rig.controller->IsJumping());
    // Shortly after the press the animator may still be blending into the jump (next state) or
    // already be in it (current state), so either one passes.
    const engine::AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
    const engine::AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName(content::HumanoidController::JUMP_MOVE) ||
                current.IsName(content::HumanoidController::JUMP_MOVE));
    rig.Seconds(2.0f);
    EXPECT_TRUE(rig.controller->IsGrounded());
    EXPECT_NEAR(rig.player->GetTransform().Position().y, 0.0f, 0.05f);
}

TEST(CharacterHumanoidTest, TheControllerCanBeLeftOut) {
    // Build is not handed a world, so one is declared first to exist while the character is
    // created and to outlive the reference to it.
    engine::World world;
    content::HumanoidOptions options;
    options.visuals = false;
    options.characterController = false;
    engine::SceneObject& player = content::HumanoidTemplate::Build(options);
    EXPECT_EQ(player.GetComponent<TPController>(), nullptr);
}

}  // namespace
