#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

constexpr float STEP = 0.02f;
constexpr int SIDE = 18;  // 324 bodies: their pair and contact lists outgrow small blocks

// A ground box and a grid of spheres 0.1 m above it, `spacing` apart: at 1.5 m each sphere
// comes to pair with the ground (and nothing else) as it lands; closer, every other one a
// little higher, they fall onto each other and jostle.
void BuildField(float spacing = 1.5f) {
    auto& ground = SceneObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({60, 1, 60});
    for (int i = 0; i < SIDE * SIDE; ++i) {
        auto& ball = SceneObject::Create("Ball" + std::to_string(i));
        const float height = spacing < 1.0f && i % 2 == 1 ? 1.3f : 0.6f;
        ball.GetTransform().SetPosition({spacing * static_cast<float>(i % SIDE - SIDE / 2), height,
                                         spacing * static_cast<float>(i / SIDE - SIDE / 2)});
        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        ball.AddComponent<RigidBody>();
    }
}

// Allocations while the field lands and settles, in a fresh world, after a first world has
// settled the same field (so that Bullet's pooled small blocks wait on the free lists, as they
// do after any earlier scene): what is left is what the world's own lists grow into.
std::size_t SettlingAllocations(bool warmUp) {
    {
        World rehearsal;
        rehearsal.AddSystem<PhysicsSystem>();
        BuildField();
        rehearsal.Run(1.0f, STEP);
    }
    World world;
    world.AddSystem<PhysicsSystem>();
    BuildField();
    if (warmUp)
        world.WarmUp();
    world.Step(STEP);  // the bodies enter the simulation, still in the air
    tarnwick::test::StartCountingAllocations();
    world.Run(1.0f, STEP);
    return tarnwick::test::StopCountingAllocations();
}

// The warm-up sizes Bullet's pair cache, manifold list and solver pools and the world's contact
// lists from the bodies there are: hundreds of bodies landing at once grow none of them.
TEST(PhysicsWorldWarmUpTest, BodiesLandingAfterTheWarmUpAllocateNothing) {
    EXPECT_EQ(SettlingAllocations(true), 0u);
}

// Without it the same landing grows those lists (so the case above shows the warm-up at work).
TEST(PhysicsWorldWarmUpTest, WithoutTheWarmUpTheLandingGrowsTheLists) {
    EXPECT_GT(SettlingAllocations(false), 0u);
}

// Warming up changes where memory comes from, not what the simulation does: a jostling pile
// ends in the same poses, bit for bit.
TEST(PhysicsWorldWarmUpTest, TheWarmUpLeavesTheSimulationAsItIs) {
    auto run = [](bool warmUp) {
        World world;
        world.AddSystem<PhysicsSystem>();
        BuildField(0.9f);
        if (warmUp)
            world.WarmUp();
        world.Run(1.5f, STEP);
        std::vector<Vector3> poses;
        for (int i = 0; i < SIDE * SIDE; i += 7)
            poses.push_back(world.Find("Ball" + std::to_string(i))->GetTransform().Position());
        return poses;
    };
    EXPECT_EQ(run(true), run(false));
}

}  // namespace
