// A fast body stopped by the swept-motion guard still reports its impact at the speed it
// arrived with: health and ragdolls read fall damage from the collision's relative velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collision.h"
#include "tests/physics/PhysicsFixture.h"

using tarnwick::test::PhysicsFixture;

namespace {

struct ImpactSpy : engine::Component {
    float fastest = 0.0f;
    int hits = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
        ++hits;
        fastest = std::max(fastest, c.relativeVelocity.Magnitude());
    }
};

struct SweptImpactVelocityTest : PhysicsFixture {};

TEST_F(SweptImpactVelocityTest, AFastBodyReportsTheSpeedItArrivedWith) {
    Ground({400, 0.2f, 40}, 0.0f);
    const float speeds[] = {5.0f, 20.0f, 40.0f, 60.0f};
    std::vector<ImpactSpy*> spies;
    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < 4; ++i) {
        // A pebble 1 m above a slab: at 20 m/s and more it crosses the slab in one step.
        engine::RigidBody& body =
            DynamicSphere("Pebble", {static_cast<float>(i) * 10.0f, 1.05f, 0}, 0.05f);
        body.SetVelocity({0, -speeds[i], 0});
        bodies.push_back(&body);
        spies.push_back(&body.GetSceneObject().AddComponent<ImpactSpy>());
    }
    Steps(30);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(speeds[i]);
        EXPECT_GE(spies[i]->hits, 1);
        // Plus what gravity adds over the 0.95 m to the slab.
        const float arrival = std::sqrt(speeds[i] * speeds[i] + 2.0f * 9.81f * 0.95f);
        EXPECT_NEAR(spies[i]->fastest, arrival, 0.3f);
        EXPECT_GT(bodies[i]->GetTransform().Position().y, 0.0f);  // it did not pass through
    }
}

}  // namespace
