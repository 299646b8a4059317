// The ragdoll on the template's humanoid, with real physics and the real animator controller.
#include "game/body/AdaptiveRagdollSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collision.h"
#include "tests/body/BodyRig.h"

using namespace bodyrig;

namespace {

// Height 0 builds no platform, so the character simply stands on the ground and nothing should
// trigger the ragdoll.
TEST(AdaptiveRagdollSystemTest, StandsAnimatedWithKinematicBodiesAndTriggerColliders) {
    Rig rig(0.0f);
    ASSERT_NE(rig.ragdoll, nullptr);
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.ragdoll->IsUsable());
    EXPECT_EQ(rig.Ragdoll(), State::Animated);
    EXPECT_TRUE(rig.controller->Enabled());
    EXPECT_EQ(rig.ragdoll->GetRigidbodyComponents().size(), 11u);
    // The bones and the capsule are one trigger group: they form no pairs among themselves.
    const engine::Collider* capsule = rig.player->GetComponent<engine::Collider>();
    ASSERT_NE(capsule, nullptr);
    // Without this check the group comparison below would also pass if the capsule and the bones
    // were all left in group 0.
    EXPECT_NE(capsule->TriggerGroup(), 0u);
    for (const auto& record : rig.ragdoll->GetRigidbodyComponents()) {
        EXPECT_TRUE(record.GetRigidBody()->IsKinematic());
        ASSERT_NE(record.GetCollider(), nullptr);
        EXPECT_TRUE(record.GetCollider()->IsTrigger());
        EXPECT_EQ(record.GetCollider()->TriggerGroup(), capsule->TriggerGroup());
    }
    EXPECT_EQ(rig.ragdoll->GetCameraSystem(), rig.camera);
}

// The character starts at z = -1 facing +z and walks over the platform edge at z = 0, then goes
// through the whole cycle: Animated, WaitStablePosition, BlendToAnim and Animated again.
TEST(AdaptiveRagdollSystemTest, FallOffTheLedgeRagdollsRestsAndGetsUp) {
    Rig rig(6.0f);
    rig.Seconds(0.3f);
    rig.script.SetAxis("Vertical", 1.0f);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() != State::Animated; }, 3.0f));
    // Releasing the axis keeps the character from walking on once its controller is enabled again.
    rig.script.SetAxis("Vertical", 0.0f);
    // Until tests its condition after each frame, so this time is that of the first frame seen
    // outside Animated. The later durations are measured the same way.
    const double entry = rig.Now();
    EXPECT_EQ(rig.Ragdoll(), State::WaitStablePosition);
    EXPECT_FALSE(rig.controller->Enabled());
    EXPECT_EQ(rig.camera->GetControllerTransform(), &rig.Hips());  // the camera follows the body
    EXPECT_TRUE(rig.camera->FramesBody());                         // low, as it lies
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::BlendToAnim; }, 10.0f));
    const double getUp = rig.Now();
    EXPECT_EQ(rig.camera->GetControllerTransform(), &rig.player->GetTransform());
    EXPECT_TRUE(rig.camera->FramesBody());    // still low while it gets up
    EXPECT_LT(rig.health->GetHealth(), 100);  // the landing cost a band
    // At least 1.5 s must pass between entering the ragdoll and starting to get up; the 1e-3
    // absorbs rounding in the summed frame times.
    EXPECT_GE(getUp - entry, 1.5 - 1e-3);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::Animated; }, 1.0f));
    // The tolerance of 0.02 s is a little more than one frame (about 0.0167 s), because a state
    // change is noticed on frame boundaries.
    EXPECT_NEAR(rig.Now() - getUp, 0.5, 0.02);
    EXPECT_TRUE(rig.camera->FramesBody());
    // The state returns to Animated before the controller is enabled. In between the character is
    // still getting up, so the camera keeps its low framing until the controller takes over.
    ASSERT_TRUE(rig.Until([&] { return rig.controller->Enabled(); }, 4.0f));
    EXPECT_FALSE(rig.camera->FramesBody());  // standing: the usual framing again
}

// During the 0.5 s no bone jumps; at the end the hips stand where the animation puts them.
TEST(AdaptiveRagdollSystemTest, TheBlendBackIntoTheAnimationShowsNoPop) {
    Rig rig(6.0f);
    rig.Seconds(0.3f);
    rig.script.SetAxis("Vertical", 1.0f);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() != State::Animated; }, 3.0f));
    rig.script.SetAxis("Vertical", 0.0f);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::BlendToAnim; }, 10.0f));
    const auto& records = rig.ragdoll->GetTransformComponents();
    // Holds the bone positions of the previous frame, seeded in the first blend frame so that the
    // very first blend step is measured too.
    std::vector<Vector3> last;
    for (const auto& r : records)
        last.push_back(r.GetTransform()->Position());
    float worst = 0.0f;
    // Starts at 1 because Until has already stepped the first frame in BlendToAnim.
    int blendFrames = 1;
    // 60 frames are one second: about 30 for the blend and 30 after it, so a jump at the handover
    // to the animation is caught as well.
    for (int frame = 0; frame < 60; ++frame) {
        rig.Frame();
        blendFrames += rig.Ragdoll() == State::BlendToAnim;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Vector3 p = records[i].GetTransform()->Position();
            worst = std::max(worst, (p - last[i]).Magnitude());
            last[i] = p;
        }
    }
    EXPECT_EQ(rig.Ragdoll(), State::Animated);
    EXPECT_NEAR(blendFrames, 30, 1);  // 0.5 s at 60 frames a second
    // The limit is per frame: 0.12 m in 1/60 s corresponds to 7.2 m/s.
    EXPECT_LT(worst, 0.12f) << "a bone jumped during or after the blend";
    EXPECT_LT((rig.ragdoll->GetStoredHipsPositionPrivBlend() -
               rig.ragdoll->GetStoredHipsPositionPrivAnim())
                  .Magnitude(),
              1e-4f);
}

TEST(AdaptiveRagdollSystemTest, HeldWhenForcedAndVelocityFromTheHipsOnlyThere) {
    Rig rig(0.0f);
    rig.health->SetEnabled(false);  // a living character's health would release it at once
    rig.Seconds(0.3f);
    rig.ragdoll->IsRagdolled(true);
    EXPECT_EQ(rig.Ragdoll(), State::Ragdolled);
    EXPECT_TRUE(rig.ragdoll->IsRagdolled());
    EXPECT_FALSE(rig.controller->Enabled());
    rig.Seconds(0.2f);
    EXPECT_EQ(rig.ragdoll->GetVelocity(), rig.ragdoll->GetHipsRigidbody()->Velocity());
    // Far longer than the 1.5 s minimum wait in the fall test, so a forced ragdoll that treated
    // itself as a normal fall would have had time to start getting up.
    rig.Seconds(4.0f);
    EXPECT_EQ(rig.Ragdoll(), State::Ragdolled);  // never gets up by itself
    rig.ragdoll->IsRagdolled(false);
    EXPECT_EQ(rig.Ragdoll(), State::WaitStablePosition);
    // No frame has run since the release, yet the velocity already comes from the controller: the
    // source follows the state at once, not at the next update.
    EXPECT_EQ(rig.ragdoll->GetVelocity(), rig.controller->GetVelocity());
}

TEST(AdaptiveRagdollSystemTest, ExtraMoveOnlyWhilePhysical) {
    Rig rig(0.0f);
    rig.Seconds(0.3f);
    rig.ragdoll->AddExtraMove({1, 0, 1});  // animated: nothing
    for (const auto& r : rig.ragdoll->GetRigidbodyComponents())
        EXPECT_EQ(r.GetRigidBody()->Velocity(), Vector3::zero);
    rig.ragdoll->IsRagdolled(true);
    // The call is made right after the switch and read back with no frame between, so gravity and
    // contacts cannot alter the result. A move of 1 on an axis adds 0.05 to the velocity of each
    // body.
    rig.ragdoll->AddExtraMove({1, 0, 1});
    for (const auto& r : rig.ragdoll->GetRigidbodyComponents()) {
        EXPECT_NEAR(r.GetRigidBody()->Velocity().x, 0.05f, 1e-5f);
        EXPECT_NEAR(r.GetRigidBody()->Velocity().z, 0.05f, 1e-5f);
    }
}

// The limit is inclusive: 9.999 leaves the character animated, while 10 sends it to
// WaitStablePosition.
TEST(AdaptiveRagdollSystemTest, ACollisionExactlyAtTheLimitThrowsTheBody) {
    for (float speed : {9.999f, 10.0f}) {
        SCOPED_TRACE(speed);
        Rig rig(0.0f);
        rig.Seconds(0.3f);
        // The collision is built by hand with just its relative velocity and passed straight to
        // the handler, which makes the speed exact; a simulated fall could not hit 10.0 reliably.
        // The state must change inside the call, since no frame follows.
        engine::Collision hit;
        hit.relativeVelocity = Vector3(0, speed, 0);
        rig.ragdoll->OnCollisionEnter(hit);
        EXPECT_EQ(rig.Ragdoll(), speed >= 10.0f ? State::WaitStablePosition : State::Animated);
    }
}

TEST(AdaptiveRagdollSystemTest, RaycastFindsTheCharactersOwnBodyOnly) {
    Rig rig(0.0f);
    rig.Seconds(0.3f);
    rig.ragdoll->IsRagdolled(true);  // solid colliders
    engine::RaycastHit hit;
    const Vector3 hips = rig.Hips().Position();
    // The ray starts 3 m behind the hips and points along +z, so it meets the body well within its
    // 10 m range.
    EXPECT_TRUE(
        rig.ragdoll->Raycast(engine::Ray(hips + Vector3(0, 0, -3), Vector3::forward), hit, 10.0f));
    EXPECT_TRUE(hit.GetTransform()->IsChildOf(rig.player->GetTransform()));
    // This ray starts 1 m above the ground box, which reaches 100 m from the origin, so a plain
    // world raycast would hit it. The miss shows that colliders outside the character are ignored,
    // and the check below that the earlier hit is cleared.
    EXPECT_FALSE(rig.ragdoll->Raycast(engine::Ray(Vector3(20, 1, 0), Vector3::down), hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), nullptr);
}

TEST(AdaptiveRagdollSystemTest, AHumanoidWithoutRagdollBodiesGetsOneErrorAndStaysAnimated) {
    // Declared before the rig so that messages logged while the rig is being built are captured
    // too.
    engine::LogCapture log;
    content::HumanoidOptions options;
    options.ragdoll = false;
    options.body = false;
    Rig rig(0.0f, true, options);
    rig.world.DeferActivation(true);
    // The rig looked up its ragdoll pointer in its constructor, before this component existed, so
    // the test has to use this reference instead of rig.ragdoll or rig.Ragdoll().
    auto& ragdoll = rig.player->AddComponent<AdaptiveRagdollSystem>();
    rig.world.DeferActivation(false);
    rig.Seconds(0.3f);
    int errors = 0;
    for (const auto& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error)
            continue;
        ++errors;
        EXPECT_NE(line.text.find("\"Player\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("ragdoll bodies"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("a RigidBody on the hips"), std::string::npos) << line.text;
    }
    // 0.3 s is 18 frames, so a message repeated per frame would show up here as more than one
    // error.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(ragdoll.IsUsable());
    // Neither an explicit request nor a fall at 20 m/s may start a ragdoll that has no bodies. The
    // controller must stay enabled, or the character would be left with nothing to move it.
    ragdoll.IsRagdolled(true);
    rig.controller->GetRigidbody()->SetVelocity({0, -20, 0});
    rig.Frames(3);
    EXPECT_EQ(ragdoll.GetRagdollState(), State::Animated);
    EXPECT_TRUE(rig.controller->Enabled());
}

}  // namespace
