#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct PhysicsMemoryPoolTest : PhysicsFixture {};

// Bullet makes a collision algorithm (and, for a body of several colliders, a list of child
// algorithms) when two objects' bounds start to overlap and frees it when they part. Those
// blocks come back from the pool's free lists, so a body that keeps meeting and leaving the
// same boxes allocates nothing once it has met them.
TEST_F(PhysicsMemoryPoolTest, PairsThatBeginAndEndAgainAllocateNothing) {
    for (int i = 0; i < 4; ++i) {
        auto& box = Object("Box" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0});
        box.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    }
    // Two spheres on one body: a compound, the shape whose pairs allocate the most.
    auto& body = Object("Body", {0, 10, 0});
    for (float x : {-0.3f, 0.3f}) {
        auto& part = Object("Part", {x, 10, 0});
        part.AddComponent<SphereCollider>().SetRadius(0.4f);
        part.GetTransform().SetParent(&body.GetTransform());
    }
    auto& rigid = body.AddComponent<RigidBody>();
    rigid.SetUseGravity(false);
    // Into each box in turn for a step (the pair begins), then far above (the pair ends).
    int step = 0;
    auto visit = [&](int count) {
        for (int i = 0; i < count; ++i, ++step) {
            const bool inside = step % 2 == 0;
            const float x = static_cast<float>((step / 2) % 4) * 3.0f;
            body.GetTransform().SetPosition({x, inside ? 0.6f : 10.0f, 0});
            rigid.SetVelocity(Vector3::zero);
            Steps(1);
        }
    };
    visit(16);  // every box met once
    tarnwick::test::StartCountingAllocations();
    visit(80);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

}  // namespace
