#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

TEST(ParticleSystem, EmitsAtItsRateWithTheStartColourAndCapsTheCount) {
    World world;
    ParticleSystem& ps = SceneObject::Create("Sparkle").AddComponent<ParticleSystem>();
    ps.emissionRate = 10.0f;
    ps.startLifetime = 100.0f;
    ps.startColor = Color::yellow;
    ps.maxParticles = 15;
    world.Step(0.5f);  // OnStart plays; the first frame emits
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 5);
    EXPECT_EQ(ps.Particles()[0].color, Color::yellow);
    ps.SetStartColor(Color::red);
    world.Step(0.5f);
    EXPECT_EQ(ps.Particles()[5].color, Color::red);
    EXPECT_EQ(ps.Particles()[0].color, Color::yellow);  // already flying: unchanged
    world.Run(2.0f, 0.25f);
    EXPECT_EQ(ps.ParticleCount(), 15);
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetimeAndStopEndsEmission) {
    World world;
    ParticleSystem& ps = SceneObject::Create("Puff").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startLifetime = 1.0f;
    ps.Emit(4);
    EXPECT_EQ(ps.ParticleCount(), 4);
    world.Step(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 4);
    EXPECT_FALSE(ps.IsPlaying());
    world.Step(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, FadesOutTowardsTheEndOfLife) {
    ParticleSystem::Particle p;
    p.color = Color::white;
    p.lifetime = 1.0f;
    p.age = 0.5f;
    EXPECT_FLOAT_EQ(ParticleSystem::CurrentColor(p).a, 1.0f);
    p.age = 0.9f;
    EXPECT_NEAR(ParticleSystem::CurrentColor(p).a, 0.25f, 1e-5f);
}

// Rates past any use (1e9, 1e30) fill the pool at most and end the frame, non-finite ones emit
// nothing; a pool asked for 2^31 particles stays at MAX_PARTICLES.
TEST(ParticleSystem, AbsurdRatesAndCountsStayBounded) {
    struct Case {
        float rate;
        int maxParticles;
        int expected;
    };
    const Case cases[] = {{1e9f, 50, 50},
                          {1e30f, 50, 50},
                          {std::numeric_limits<float>::infinity(), 50, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 50, 0},
                          {1e9f, 2147483647, ParticleSystem::MAX_PARTICLES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        World world;
        ParticleSystem& ps = SceneObject::Create("Sparkle").AddComponent<ParticleSystem>();
        ps.emissionRate = c.rate;
        ps.startLifetime = 100.0f;
        ps.maxParticles = c.maxParticles;
        world.Run(0.5f, 0.1f);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
    }
}

}  // namespace
}  // namespace engine
