// Fast bodies do not pass through the terrain or thin static colliders: drops from 100 m and
// throws at 60 m/s, on the real physics engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

enum class Shape { Crate, Plank, Pebble, Capsule, Car };
enum class GroundKind { Terrain, Slab };

struct Drop {
    const char* name;
    Shape shape;
    Vector3 velocity;  // at the start, m/s
};

const Drop DROPS[] = {
    {"crate", Shape::Crate, {0, 0, 0}},
    {"thrown crate", Shape::Crate, {20, -60, 0}},
    {"plank 4 cm", Shape::Plank, {0, -20, 0}},
    {"pebble r 5 cm", Shape::Pebble, {0, -60, 0}},
    {"offset capsule", Shape::Capsule, {0, -30, 0}},
    {"car on wheels", Shape::Car, {0, -10, 0}},
};

struct SweptMotionTest : PhysicsFixture {
    // Terrain: gentle hills, 200 x 200 m, its surface between y = 0 and y = 2.
    void BuildTerrain() {
        constexpr int N = 33;
        std::vector<float> heights(N * N);
        for (int z = 0; z < N; ++z) {
            for (int x = 0; x < N; ++x)
                heights[static_cast<std::size_t>(z * N + x)] =
                    0.5f + 0.5f * std::sin(0.7f * static_cast<float>(x)) *
                               std::cos(0.5f * static_cast<float>(z));
        }
        terrain = &Object("Terrain", {-100, 0, -100}).AddComponent<TerrainCollider>();
        ASSERT_TRUE(terrain->SetHeights(N, N, heights, {200, 2, 200}));
    }
    TerrainCollider* terrain = nullptr;
    // A static slab 0.2 m thick, its top at y = 0.
    void BuildSlab() { Ground({200, 0.2f, 200}, 0.0f); }

    float SurfaceBelow(const Vector3& p) const {
        return terrain != nullptr ? terrain->SampleHeight(p.x + 100.0f, p.z + 100.0f) : 0.0f;
    }

    // The body and how far its lowest point sits below its position.
    RigidBody& Build(Shape shape, const std::string& name, const Vector3& at, float& reach) {
        switch (shape) {
            case Shape::Crate:
                reach = 0.25f;
                return DynamicBox(name, at, {0.5f, 0.5f, 0.5f});
            case Shape::Plank:
                reach = 0.02f;
                return DynamicBox(name, at, {1.0f, 0.04f, 0.3f});
            case Shape::Pebble:
                reach = 0.05f;
                return DynamicSphere(name, at, 0.05f);
            case Shape::Capsule: {
                // Like the character's: its centre 0.9 m above the object's origin.
                auto& o = Object(name, at);
                auto& capsule = o.AddComponent<CapsuleCollider>();
                capsule.SetRadius(0.3f);
                capsule.SetHeight(1.8f);
                capsule.SetCenter({0, 0.9f, 0});
                auto& body = o.AddComponent<RigidBody>();
                body.SetConstraints(FREEZE_ROTATION);
                reach = 0.0f;
                return body;
            }
            case Shape::Car: {
                auto& body = DynamicBox(name, at, {1.6f, 0.4f, 3.0f});
                body.SetMass(800.0f);
                const Vector3 corners[] = {{-0.8f, -0.2f, 1.2f},
                                           {0.8f, -0.2f, 1.2f},
                                           {-0.8f, -0.2f, -1.2f},
                                           {0.8f, -0.2f, -1.2f}};
                int i = 0;
                for (const Vector3& c : corners) {
                    auto& w = Object(name + " wheel " + std::to_string(i++), at + c);
                    w.GetTransform().SetParent(&body.GetTransform());
                    auto& wheel = w.AddComponent<WheelCollider>();
                    wheel.SetRadius(0.3f);
                    wheel.SetSuspensionDistance(0.2f);
                }
                reach = 0.2f;  // the chassis; the wheels hold it higher
                return body;
            }
        }
        return DynamicBox(name, at);
    }

    void DropAll(GroundKind kind) {
        if (kind == GroundKind::Terrain)
            BuildTerrain();
        else
            BuildSlab();
        struct Dropped {
            const Drop* drop;
            RigidBody* body;
            float reach;
        };
        std::vector<Dropped> dropped;
        float x = -60.0f;
        for (const Drop& d : DROPS) {
            x += 15.0f;
            Dropped entry{&d, nullptr, 0.0f};
            entry.body = &Build(d.shape, d.name, {x, 100, 0}, entry.reach);
            entry.body->SetVelocity(d.velocity);
            dropped.push_back(entry);
        }
        Run(6.0f);
        for (const Dropped& d : dropped) {
            SCOPED_TRACE(d.drop->name);
            const float lowest = d.body->Position().y - d.reach;
            const float surface = SurfaceBelow(d.body->Position());
            // The terrain's triangles lie up to a few cm off its bilinear samples.
            EXPECT_GT(lowest, surface - 0.1f) << "fell through";
            EXPECT_LT(lowest, surface + 1.0f) << "did not come down";
            EXPECT_LT(std::fabs(d.body->Velocity().y), 2.0f);
        }
    }
};

}  // namespace

TEST_F(SweptMotionTest, DropsFrom100MetresLandOnTheTerrain) {
    DropAll(GroundKind::Terrain);
}

TEST_F(SweptMotionTest, DropsFrom100MetresLandOnAThinSlab) {
    DropAll(GroundKind::Slab);
}

// A fast body sliding along the ground it touches keeps going: the guard stops only motion into
// a surface that was not in contact.
TEST_F(SweptMotionTest, FastSlidingAlongTheGroundIsNotStopped) {
    Ground();
    auto& puck = DynamicBox("Puck", {-15, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    puck.SetUseGravity(false);
    Steps(2);
    puck.SetVelocity({40, 0, 0});
    Steps(10);
    EXPECT_GT(puck.Velocity().x, 39.0f);
    EXPECT_GT(puck.Position().x, -15.0f + 40.0f * 0.19f);
}

// A wall 0.2 m thick stops a crate thrown at it at 60 m/s.
TEST_F(SweptMotionTest, ThrownCrateStopsAtAThinWall) {
    auto& wall = Object("Wall", {10, 5, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.2f, 10, 10});
    auto& crate = DynamicBox("Crate", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    crate.SetUseGravity(false);
    crate.SetVelocity({60, 0, 0});
    Steps(30);
    EXPECT_LT(crate.Position().x, 10.0f - 0.1f - 0.24f);
    EXPECT_LE(crate.Velocity().x, 0.5f);
}
