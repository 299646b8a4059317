/*
 * Checks the particle system's setting ranges, emission, ageing, fading and pool limit. Most tests
 * set the public fields directly and then step a World, which starts the component, emits by rate
 * and ages the particles. Only the range test goes through the TypeRegistry, and that is where
 * out-of-range values are refused; direct writes skip the check, so the simulation has to bound
 * absurd values itself. The expected counts follow from rate times stepped time, limited by the
 * pool size and by particles dying.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
namespace {

// Scene files, `set` events and the inspector write through the registry, which refuses values
// past a setting's range and leaves the field alone; the bounds themselves are accepted.
TEST(ParticleSystem, SettingsPastTheirRangesAreRefused) {
    World world;
    TypeRegistry registry;
    // Both registrations come before the first field access, because the registry finds the
    // component and its fields by name.
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    ParticleSystem& ps = SceneObject::Create("Sparkle").AddComponent<ParticleSystem>();
    struct Case {
        const char* field;
        FieldValue refused;
        FieldValue accepted;
    };
    // A field listed twice is tried past both its upper and its lower end.
    const Case cases[] = {
        {"emissionRate", FieldValue(1.0e9f), FieldValue(1.0e5f)},
        {"emissionRate", FieldValue(-1.0f), FieldValue(0.0f)},
        {"maxParticles", FieldValue(100001), FieldValue(100000)},
        {"maxParticles", FieldValue(-1), FieldValue(0)},
        {"startSpeed", FieldValue(1.0e30f), FieldValue(-1000.0f)},
        {"startSize", FieldValue(1.0e30f), FieldValue(1000.0f)},
        {"shapeRadius", FieldValue(1.0e7f), FieldValue(0.0f)},
        {"gravityModifier", FieldValue(-3.4e38f), FieldValue(100.0f)},
        {"startLifetime", FieldValue(1.0e30f), FieldValue(3600.0f)},
        {"duration", FieldValue(1.0e30f), FieldValue(86400.0f)},
    };
    for (const Case& c : cases) {
        std::string error;
        FieldValue before, after;
        // Read afresh for each case, since an earlier one may have changed the field: the second
        // emissionRate case starts from the 1.0e5 accepted by the first.
        ASSERT_TRUE(registry.GetField(ps, "ParticleSystem", c.field, before, error)) << error;
        EXPECT_FALSE(registry.SetField(ps, "ParticleSystem", c.field, c.refused, error)) << c.field;
        EXPECT_NE(error.find(std::string("ParticleSystem.") + c.field), std::string::npos) << error;
        ASSERT_TRUE(registry.GetField(ps, "ParticleSystem", c.field, after, error)) << error;
        EXPECT_EQ(after, before) << c.field;
        // Comes after the comparison, because this write does change the field.
        EXPECT_TRUE(registry.SetField(ps, "ParticleSystem", c.field, c.accepted, error)) << error;
    }
}

TEST(ParticleSystem, EmitsAtItsRateWithTheStartColourAndCapsTheCount) {
    World world;
    ParticleSystem& ps = SceneObject::Create("Sparkle").AddComponent<ParticleSystem>();
    ps.emissionRate = 10.0f;
    // Far longer than the test runs, so no particle dies and the counts and indices below stay
    // put.
    ps.startLifetime = 100.0f;
    ps.startColor = Color::yellow;
    ps.maxParticles = 15;
    world.Step(0.5f);  // OnStart plays; the first frame emits
    EXPECT_TRUE(ps.IsPlaying());
    // 10 a second over 0.5 s gives 5.
    EXPECT_EQ(ps.ParticleCount(), 5);
    EXPECT_EQ(ps.Particles()[0].color, Color::yellow);
    ps.SetStartColor(Color::red);
    world.Step(0.5f);
    // Index 5 is the first particle of the second batch, as new ones are added behind the five
    // already flying.
    EXPECT_EQ(ps.Particles()[5].color, Color::red);
    EXPECT_EQ(ps.Particles()[0].color, Color::yellow);  // already flying: unchanged
    world.Run(2.0f, 0.25f);
    // 10 were alive before this run, and 2 s more would add 20; the pool stops at 15.
    EXPECT_EQ(ps.ParticleCount(), 15);
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetimeAndStopEndsEmission) {
    World world;
    ParticleSystem& ps = SceneObject::Create("Puff").AddComponent<ParticleSystem>();
    // With automatic play off, the four from Emit are the only particles, and they age although
    // the system is not playing.
    ps.playOnAwake = false;
    ps.startLifetime = 1.0f;
    ps.Emit(4);
    EXPECT_EQ(ps.ParticleCount(), 4);
    world.Step(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 4);
    EXPECT_FALSE(ps.IsPlaying());
    // Total age is now 0.5 + 0.6 = 1.1 s, past the 1 s lifetime.
    world.Step(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, FadesOutTowardsTheEndOfLife) {
    ParticleSystem::Particle p;
    p.color = Color::white;
    p.lifetime = 1.0f;
    p.age = 0.5f;
    EXPECT_FLOAT_EQ(ParticleSystem::CurrentColor(p).a, 1.0f);
    // Half way through its life the particle was still opaque; with a tenth left it is down to a
    // quarter.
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
    // One 0.1 s step at 1e9 already asks for 1e8 particles, and 1e30 gives a number no int can
    // hold, so the amount has to be limited before it is converted to a count.
    const Case cases[] = {{1e9f, 50, 50},
                          {1e30f, 50, 50},
                          {std::numeric_limits<float>::infinity(), 50, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 50, 0},
                          {1e9f, 2147483647, ParticleSystem::MAX_PARTICLES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // A new world for each case keeps one case's particles out of the next one's count.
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
