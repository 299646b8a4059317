// Health on the template's humanoid: damage, clamps, impact bands, the death event, heartbeat and
// the ragdoll kept in line with life and death; sounds heard on the capture backend.
#include "game/body/CharacterHealth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureBackend.h"
#include "tests/body/BodyRig.h"

using namespace bodyrig;
using engine::AudioEvent;
using Tarnwick::Runtime::HealthSoundEffects;
using Tarnwick::Runtime::VelocityDamageProperties;

namespace {

// 441 samples at 44100 per second make a very short clip. The name is what matters, since the
// capture backend counts events by it.
engine::AudioClipRef Clip(const char* name) {
    return engine::AudioClip::Create(name, std::vector<float>(441, 0.1f), 44100);
}

// The base Rig is built first, so the character already exists when the audio system is added. The
// constructor body then sets the sounds, lets 0.2 s pass and clears the recorded events, so that
// each test counts from zero.
struct HealthRig : Rig {
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(engine::AudioOutput::Capture);
    engine::CaptureBackend& capture = *audio.Capture();
    HealthRig() : Rig(0.0f) {
        // The heartbeat test depends on the 1.0f and the 50 here: beats one second apart, at a
        // health of 50 or less.
        health->SetHealthSoundEffects(HealthSoundEffects(
            Clip("damage"), Clip("impact"), Clip("heartbeat"), 1.0f, 50, Clip("death")));
        Seconds(0.2f);
        capture.ClearEvents();
    }
    std::size_t Played(const char* clip) const {
        return capture.Count(AudioEvent::Kind::OneShot, clip);
    }
};

// The sign of the amount is ignored: 30 and -30 both turn 100 into 70. INT_MIN is the hard case,
// because its magnitude 2147483648 does not fit in an int and a plain negation would overflow.
TEST(CharacterHealthTest, TakeDamageTakesTheMagnitudeDownToTheMinimum) {
    struct Case {
        int health, minHealth, amount, expected;
    };
    for (const Case& c :
         {Case{100, 0, 30, 70}, Case{100, 0, -30, 70}, Case{100, 0, 150, 0}, Case{100, 10, 200, 10},
          Case{100, 0, INT_MIN, 0}, Case{100, 0, INT_MAX, 0}, Case{5, 0, 0, 5}}) {
        SCOPED_TRACE(c.amount);
        Rig rig(0.0f);
        // The minimum goes first because SetHealth clamps to it.
        rig.health->SetMinHealth(c.minHealth);
        rig.health->SetHealth(c.health);
        rig.health->TakeDamage(c.amount);
        EXPECT_EQ(rig.health->GetHealth(), c.expected);
    }
}

TEST(CharacterHealthTest, SetHealthClampsToMinimumAndMaximum) {
    struct Case {
        int minHealth, value, expected;
    };
    // In the last case the minimum of -7 is itself raised to at least 0, so a value of -5 ends at
    // 0 and not at -5.
    for (const Case& c : {Case{0, 150, 100}, Case{0, -5, 0}, Case{0, 100, 100}, Case{0, 0, 0},
                          Case{0, 42, 42}, Case{20, 10, 20}, Case{-7, -5, 0}}) {
        SCOPED_TRACE(c.value);
        Rig rig(0.0f);
        rig.health->SetMinHealth(c.minHealth);
        EXPECT_GE(rig.health->GetMinHealth(), 0);
        rig.health->SetHealth(c.value);
        EXPECT_EQ(rig.health->GetHealth(), c.expected);
    }
    // Lowering the maximum does not clamp; damage clamps only to the minimum.
    Rig rig(0.0f);
    rig.health->SetMaxHealth(50);
    EXPECT_EQ(rig.health->GetHealth(), 100);
    rig.health->TakeDamage(10);
    EXPECT_EQ(rig.health->GetHealth(), 90);
}

TEST(CharacterHealthTest, HealthPercentIsFiniteForEveryMaximum) {
    Rig rig(0.0f);
    rig.health->SetMaxHealth(200);
    rig.health->SetHealth(25);
    // 25 of 200 is 12.5; integer division would lose the half.
    EXPECT_FLOAT_EQ(rig.health->GetHealthPercent(), 12.5f);
    // A zero maximum must give 0, not the infinity or NaN that a float division by zero would
    // produce.
    rig.health->SetMaxHealth(0);
    EXPECT_EQ(rig.health->GetHealthPercent(), 0.0f);
    EXPECT_FALSE(std::isnan(rig.health->GetHealthPercent()));
}

TEST(CharacterHealthTest, ImpactBandsApplyInclusiveAndOverlapping) {
    struct Case {
        float speed;
        int damage;   // total taken
        int impacts;  // velocity-damage sounds
    };
    // Bands [8, 12] -> 10 and [12, 16] -> 20 share 12.
    for (const Case& c : {Case{7.99f, 0, 0}, Case{8.0f, 10, 1}, Case{11.0f, 10, 1},
                          Case{12.0f, 30, 2}, Case{16.0f, 20, 1}, Case{16.01f, 0, 0}}) {
        SCOPED_TRACE(c.speed);
        HealthRig rig;
        rig.health->SetFallDamagePropertiesRange(
            {VelocityDamageProperties(10, 8, 12), VelocityDamageProperties(20, 12, 16)});
        rig.health->VelocityDamageProcessing(Vector3(0, -c.speed, 0));
        rig.Frame();
        EXPECT_EQ(rig.health->GetHealth(), 100 - c.damage);
        EXPECT_EQ(rig.Played("impact"), static_cast<std::size_t>(c.impacts));
        EXPECT_EQ(rig.Played("damage"), static_cast<std::size_t>(c.impacts));
    }
    // With an empty band list even a speed of 50 costs nothing.
    HealthRig rig;
    rig.health->SetFallDamagePropertiesRange({});
    rig.health->VelocityDamageProcessing(Vector3(0, -50, 0));
    EXPECT_EQ(rig.health->GetHealth(), 100);
}

// TakeDamage only lowers the health; death itself is handled in the next frame. That is why the
// state is still Animated straight after the hit, and the ragdoll, the event and the death sound
// are checked after one more frame.
TEST(CharacterHealthTest, DeathFiresOnceHoldsTheRagdollAndRevivalReleasesIt) {
    HealthRig rig;
    int deaths = 0;
    rig.health->GetOnDeathAction().AddListener([&deaths] { ++deaths; });
    rig.health->TakeDamage(500);
    EXPECT_EQ(rig.health->GetHealth(), 0);
    EXPECT_EQ(rig.Played("damage"), 0u);  // a fatal hit plays no damage sound
    EXPECT_EQ(rig.Ragdoll(), State::Animated);
    rig.Frame();
    EXPECT_EQ(rig.Ragdoll(), State::Ragdolled);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(rig.Played("death"), 1u);
    rig.Seconds(3.0f);  // held: never gets up by itself
    EXPECT_EQ(rig.Ragdoll(), State::Ragdolled);
    // 180 frames at zero health must not repeat the event or the sound.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(rig.Played("death"), 1u);
    EXPECT_FALSE(rig.controller->Enabled());

    rig.health->SetHealth(100);
    rig.Frame();
    EXPECT_EQ(rig.Ragdoll(), State::WaitStablePosition);
    // The flag that kept the event from repeating has to be cleared on revival, otherwise the
    // second death below would go unreported.
    EXPECT_FALSE(rig.health->DeathActionIsCalled());
    ASSERT_TRUE(rig.Until([&] { return rig.Ragdoll() == State::Animated; }, 3.0f));
    // A second death fires the event again.
    rig.health->TakeDamage(100);
    rig.Frame();
    EXPECT_EQ(deaths, 2);
}

TEST(CharacterHealthTest, HeartbeatEverySecondAtTheThresholdAndNoneAboveIt) {
    // 50 is the threshold itself and still beats, three times in 3 s; 51 is the first value that
    // stays silent.
    for (int h : {50, 51}) {
        SCOPED_TRACE(h);
        HealthRig rig;
        rig.health->SetHealth(h);
        rig.Seconds(3.0f);
        EXPECT_EQ(rig.Played("heartbeat"), h == 50 ? 3u : 0u);
    }
}

TEST(CharacterHealthTest, EveryHitShakesTheCamera) {
    Rig rig(0.0f);
    rig.health->TakeDamage(5);
    Tarnwick::Runtime::ShakeCamera* shake = Tarnwick::Runtime::ShakeCamera::Instance();
    ASSERT_NE(shake, nullptr);
    // The event is read before any frame runs, so it was added inside TakeDamage and has had no
    // time to expire.
    EXPECT_EQ(shake->GetShakeEvents().size(), 1u);
}

}  // namespace
