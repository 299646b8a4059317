// The ragdoll on the template's humanoid, with real physics and the real animator controller.
#include "game/body/AdaptiveRagdollSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/body/BodyRig.h"

using namespace bodyrig;

namespace {

TEST(AdaptiveRagdollSystemTest, StandsAnimatedWithKinematicBodiesAndTriggerColliders) {
    Rig rig(0.0f);
    ASSERT_NE(rig.ragdoll, nullptr);
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.ragdoll->IsUsable());
    EXPECT_EQ(rig.Ragdoll(), State::Animated);
    EXPECT_TRUE(rig.controller->Enabled());
    EXPECT_EQ(rig.ragdoll->GetRigidbodyComponents().size(), 11u);
    for (const auto& record : rig.ragdoll->GetRigidbodyComponents()) {
        EXPECT_TRUE(record.GetRigidBody()->IsKinematic());
        ASSERT_NE(record.GetCollider(), nullptr);
        EXPECT_TRUE(record.GetCollider()->IsTrigger());
    }
    EXPECT_EQ(rig.ragdoll->GetCameraSystem(), rig.camera);
}

TEST(AdaptiveRagdollSystemTest, FallOffTheLedgeRagdollsRestsAndGetsUp) {
    Rig rig(8.0f);
    rig.Seconds(0.3f);
    rig.script.SetAxis("Vertical", 1.0f);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() != State::Animated; }, 3.0f));
    rig.script.SetAxis("Vertical", 0.0f);
    const double entry = rig.Now();
    EXPECT_EQ(rig.Ragdoll(), State::WaitStablePosition);
    EXPECT_FALSE(rig.controller->Enabled());
    EXPECT_EQ(rig.camera->GetTargetLookAt() != nullptr, true);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::BlendToAnim; }, 10.0f));
    const double getUp = rig.Now();
    EXPECT_GE(getUp - entry, 1.5 - 1e-3);
    std::printf("entry %.3f getup %.3f health %d\n", entry, getUp, rig.health->GetHealth());
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::Animated; }, 1.0f));
    EXPECT_NEAR(rig.Now() - getUp, 0.5, 0.02);
    ASSERT_TRUE(rig.Until([&] { return rig.controller->Enabled(); }, 4.0f));
    std::printf("controller back %.3f\n", rig.Now() - getUp);
}

}  // namespace
