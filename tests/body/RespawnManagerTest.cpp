// The respawn of the template's humanoid: the delay counted from the death first seen, Auto and
// ByKey, the fade and its wait, radius and height, the restored health and the get-up after it.
#include "game/body/RespawnManager.h"

#include <gtest/gtest.h>

#include "game/body/ScreenFade.h"
#include "tests/body/BodyRig.h"

using namespace bodyrig;
using Tarnwick::Runtime::RespawnManager;
using Tarnwick::Runtime::ScreenFade;

namespace {

// The spot lies about 11.2 m from the origin, and Moved() tells arrival by distance alone, so a
// player has to start more than 1.5 m away from it for the tests to mean anything.
const Vector3 SPAWN{10.0f, 0.0f, 5.0f};

// The manager gets its character, type, radius and fade between the two DeferActivation calls, so
// its activation finds the settings already in place.
struct RespawnRig : Rig {
    RespawnManager* manager = nullptr;
    explicit RespawnRig(RespawnManager::RespawnType type = RespawnManager::RespawnType::Auto,
                        float radius = 1.0f, bool fade = true)
        : Rig(0.0f) {
        world.DeferActivation(true);
        engine::SceneObject& spawn = world.Scenes().ActiveScene().CreateObject("Spawn");
        spawn.GetTransform().SetPosition(SPAWN);
        manager = &spawn.AddComponent<RespawnManager>();
        manager->SetCharacter(&player->GetTransform());
        manager->SetRespawnType(type);
        manager->SetRadius(radius);
        manager->UseScreenFade(fade);
        world.DeferActivation(false);
        // Turned 90 degrees away from the spawn's untouched rotation, so a later match with
        // identity proves that the respawn turned the character.
        player->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
        Seconds(0.3f);
    }
    // The 1.5 m limit is the default radius of 1 m plus half a metre of slack, for instance for
    // height.
    bool Moved() const { return (player->GetTransform().Position() - SPAWN).Magnitude() < 1.5f; }
};

TEST(RespawnManagerTest, AutoMovesTheCharacterThreeAndAHalfSecondsAfterTheDeathWasSeen) {
    RespawnRig rig;
    ASSERT_EQ(rig.manager->GetHealthInterface(), rig.health);
    rig.health->TakeDamage(1000);
    rig.Frame();  // the manager sees the death in this frame
    const double seen = rig.Now();
    EXPECT_FLOAT_EQ(rig.manager->GetStoredTime(), static_cast<float>(seen));
    // The delay runs for 3 s from the frame that saw the death, and the move follows 0.5 s after
    // that, while the fade covers the screen. Hence 3.0 here and 3.5 below, each with a tolerance
    // counted in whole frames.
    ASSERT_TRUE(rig.Until([&] { return rig.manager->IsRespawning(); }, 5.0f));
    EXPECT_NEAR(rig.Now() - seen, 3.0, FRAME + 1e-4);
    EXPECT_TRUE(ScreenFade::Instance()->PingPongRunning());
    EXPECT_FALSE(rig.Moved());
    ASSERT_TRUE(rig.Until([&] { return rig.Moved(); }, 2.0f));
    EXPECT_NEAR(rig.Now() - seen, 3.5, 2 * FRAME + 1e-4);
    EXPECT_EQ(rig.health->GetHealth(), 100);
    EXPECT_FLOAT_EQ(rig.player->GetTransform().Position().y, SPAWN.y);
    EXPECT_LT(engine::Quaternion::Angle(rig.player->GetTransform().Rotation(),
                                        engine::Quaternion::identity),
              0.01f);
    // Released from the held ragdoll in the next frame; it gets up and stands animated.
    rig.Frame();
    EXPECT_EQ(rig.Ragdoll(), State::WaitStablePosition);
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::Animated; }, 5.0f));
}

TEST(RespawnManagerTest, ByKeyWaitsForAPressAfterTheDelay) {
    RespawnRig rig(RespawnManager::RespawnType::ByKey);
    rig.health->TakeDamage(1000);
    rig.Seconds(1.0f);
    rig.script.KeyDown(engine::KeyCode::Space);  // too early: ignored
    rig.Frame();
    rig.script.KeyUp(engine::KeyCode::Space);
    // Adds up to about 5 s since the death, well past the 3 s delay. That nothing has started
    // shows that the early press was not remembered.
    rig.Seconds(4.0f);
    EXPECT_FALSE(rig.manager->IsRespawning());
    EXPECT_EQ(rig.health->GetHealth(), 0);
    rig.script.KeyDown(engine::KeyCode::Space);
    rig.Frame();
    EXPECT_TRUE(rig.manager->IsRespawning());
    rig.script.KeyUp(engine::KeyCode::Space);
    // One second is enough for the half-second wait under the fade.
    ASSERT_TRUE(rig.Until([&] { return rig.Moved(); }, 1.0f));
    EXPECT_EQ(rig.health->GetHealth(), 100);
}

TEST(RespawnManagerTest, RadiusZeroLandsOnTheSpotAndRadiusOneWithinAMetre) {
    {
        RespawnRig rig(RespawnManager::RespawnType::Auto, 0.0f, false);
        rig.manager->Respawn();  // a living character is moved too
        rig.Frames(2);
        EXPECT_LT((rig.player->GetTransform().Position() - SPAWN).Magnitude(), 1e-3f);
    }
    // Ten fresh rigs sample the landing spot, since one landing inside the radius would say little
    // about the limit.
    for (int i = 0; i < 10; ++i) {
        RespawnRig rig(RespawnManager::RespawnType::Auto, 1.0f, false);
        rig.manager->Respawn();
        rig.Frame();  // without the fade: moved in the next frame
        EXPECT_TRUE(rig.manager->IsRespawning() || rig.Moved());
        rig.Frame();
        const Vector3 p = rig.player->GetTransform().Position();
        // The radius counts on the ground plane only, so height is left out here and checked on
        // its own below.
        EXPECT_LE(std::hypot(p.x - SPAWN.x, p.z - SPAWN.z), 1.0f + 1e-5f);
        EXPECT_NEAR(p.y, SPAWN.y, 1e-3f);
    }
}

TEST(RespawnManagerTest, RespawnHealthAboveTheMaximumGivesTheMaximumAndRepeatsAreIgnored) {
    RespawnRig rig;
    rig.manager->SetRespawnHealth(500);
    rig.health->SetHealth(30);
    rig.manager->Respawn();
    // No frame runs between the two calls, so the first has to mark the respawn as running at
    // once.
    rig.manager->Respawn();  // ignored while one runs
    ASSERT_TRUE(rig.Until([&] { return !rig.manager->IsRespawning(); }, 2.0f));
    EXPECT_EQ(rig.health->GetHealth(), 100);
}

}  // namespace
