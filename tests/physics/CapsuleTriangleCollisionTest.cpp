// The capsule-triangle contact test put in the dispatcher must give what Bullet's own
// btConvexConvexAlgorithm gives: the same contact points with the same bits, and so the same
// simulation, step for step.
#include "engine/physics/bullet/CapsuleTriangleCollision.h"
#include "engine/physics/bullet/HeightfieldShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/physics/FloatBits.h"

namespace engine::detail {
namespace {

// A rigid-body world of capsules on a heightfield and a triangle mesh, with or without the
// registered test and the world's heightfield walk.
struct CapsuleWorldBase {
    CapsuleWorldBase(bool registered, const btVector3& gravity)
        : registered(registered),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        if (registered)
            create = RegisterCapsuleTriangleCollision(dispatcher);
        world.setGravity(gravity);
    }
    ~CapsuleWorldBase() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& o : statics)
            world.removeCollisionObject(o.get());
    }
    // The n x n samples in `heights` as a heightfield (not yet added): ours, which also walks the
    // triangles as the world does, when registered.
    void MakeField(int n, btScalar maxHeight) {
        if (registered)
            field =
                std::make_unique<HeightfieldShape>(n, n, heights.data(), 0.0f, maxHeight, 1, false);
        else
            field = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.data(), 0.0f,
                                                                maxHeight, 1, false);
    }
    void AddMesh(const btVector3& at) {
        meshShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        AddStatic(*meshShape, at);
    }
    void AddStatic(btCollisionShape& shape, const btVector3& at) {
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(&shape);
        statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(statics.back().get());
    }
    // A 70 kg capsule at `pose`, moving at `velocity` (m/s).
    void AddCapsule(const btTransform& pose, const btVector3& velocity) {
        auto* motion = new btDefaultMotionState(pose);
        motions.emplace_back(motion);
        btVector3 inertia;
        capsule.calculateLocalInertia(70.0f, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(70.0f, motion, &capsule, inertia));
        bodies.back()->setLinearVelocity(velocity);
        world.addRigidBody(bodies.back().get());
    }

    bool registered;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> create;
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> field;
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    btCapsuleShape capsule{0.3f, 1.2f};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
};

// Every body's pose and velocity, as bits.
std::vector<std::uint32_t> State(const CapsuleWorldBase& w) {
    std::vector<std::uint32_t> s;
    for (const auto& b : w.bodies) {
        const btTransform& t = b->getWorldTransform();
        for (int i = 0; i < 3; ++i) {
            s.push_back(Bits(t.getOrigin()[i]));
            s.push_back(Bits(b->getLinearVelocity()[i]));
            s.push_back(Bits(b->getAngularVelocity()[i]));
            for (int k = 0; k < 3; ++k)
                s.push_back(Bits(t.getBasis()[i][k]));
        }
    }
    return s;
}

// Every contact point of every manifold, as bits.
std::vector<std::uint32_t> Contacts(CapsuleWorldBase& w) {
    std::vector<std::uint32_t> s;
    for (int m = 0; m < w.dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *w.dispatcher.getManifoldByIndexInternal(m);
        s.push_back(static_cast<std::uint32_t>(manifold.getNumContacts()));
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& cp = manifold.getContactPoint(p);
            s.push_back(Bits(cp.getDistance()));
            for (int i = 0; i < 3; ++i) {
                s.push_back(Bits(cp.m_normalWorldOnB[i]));
                s.push_back(Bits(cp.m_positionWorldOnB[i]));
                s.push_back(Bits(cp.m_positionWorldOnA[i]));
            }
            s.push_back(static_cast<std::uint32_t>(cp.m_index1));
            s.push_back(static_cast<std::uint32_t>(cp.m_partId1));
        }
    }
    return s;
}

// Steps a world with the registered test beside one with Bullet's own for `steps` steps of
// 1/60 s: every step the same contacts and the same body states, bit for bit. `touching` adds up
// the contact fingerprints' sizes (the scene must really touch).
template <class World>
void StepBesideBullet(int steps, std::size_t& touching) {
    World theirs(false);
    World ours(true);
    for (int step = 0; step < steps; ++step) {
        theirs.world.stepSimulation(1.0f / 60.0f, 0);
        ours.world.stepSimulation(1.0f / 60.0f, 0);
        const auto contacts = Contacts(theirs);
        ASSERT_EQ(Contacts(ours), contacts) << "step " << step;
        ASSERT_EQ(State(ours), State(theirs)) << "step " << step;
        touching += contacts.size();
    }
}

// A hilly heightfield and a mesh ramp, capsules dropped on them.
struct CapsuleWorld : CapsuleWorldBase {
    explicit CapsuleWorld(bool registered) : CapsuleWorldBase(registered, {0, -9.81f, 0}) {
        constexpr int N = 31;
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                heights.push_back(1.0f + 0.8f * std::sin(x * 0.7f) * std::cos(z * 0.5f));
        MakeField(N, 2.0f);
        field->setLocalScaling({1.5f, 1.0f, 1.5f});
        AddStatic(*field, {0, 1, 0});
        mesh.addTriangle({-4, 0, 10}, {4, 0, 10}, {0, 3, 16});
        mesh.addTriangle({-4, 0, 10}, {0, 3, 16}, {-4, 3, 16});
        AddMesh({0, 1.5f, 0});
        for (int i = 0; i < 40; ++i) {
            const float x = -18.0f + 0.9f * static_cast<float>(i);
            const float z = i % 4 == 3 ? 12.0f : -15.0f + 0.7f * static_cast<float>(i);
            AddCapsule(btTransform(btQuaternion(btVector3(1, 0, 0.3f).normalized(), 0.2f * (i % 5)),
                                   btVector3(x, 3.5f + 0.1f * (i % 3), z)),
                       {0.5f * (i % 3), 0, 1.0f});
        }
    }
};

// Capsules falling, bouncing, rolling and coming to rest on the ground and the ramp.
TEST(CapsuleTriangleCollision, SimulatesWhatBulletsOwnTestSimulates) {
    std::size_t touching = 0;
    StepBesideBullet<CapsuleWorld>(300, touching);
    EXPECT_GT(touching, 10000u);
}

// A probe's contact test (the queries' start-overlap test) goes through the same table.
TEST(CapsuleTriangleCollision, ContactTestsReportWhatBulletsReport) {
    CapsuleWorld theirs(false);
    CapsuleWorld ours(true);
    struct Recording : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int i1) override {
            calls.push_back(Bits(cp.getDistance()));
            calls.push_back(Bits(cp.m_normalWorldOnB.x()));
            calls.push_back(Bits(cp.m_positionWorldOnB.y()));
            calls.push_back(static_cast<std::uint32_t>(i1));
            return 0;
        }
        std::vector<std::uint32_t> calls;
    };
    btCapsuleShape probeShape(0.25f, 1.0f);
    std::uint32_t seed = 99u;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int touching = 0;
    for (int i = 0; i < 2000; ++i) {
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(btTransform(
            btQuaternion(btVector3(next(-1, 1), 1, next(-1, 1)).normalized(), next(0, 1)),
            btVector3(next(-20, 20), next(0.5f, 3.5f), next(-20, 17))));
        Recording a, b;
        theirs.world.contactTest(&probe, a);
        ours.world.contactTest(&probe, b);
        ASSERT_EQ(b.calls, a.calls) << "probe " << i;
        touching += a.calls.empty() ? 0 : 1;
    }
    EXPECT_GT(touching, 300);
}

// Capsules placed at gaps around the contact-breaking threshold (inside it, at it, just beyond it
// and well clear) above flat and steep triangles of a heightfield and a mesh, upright, tilted and
// lying, drifting slowly toward the surface: triangles too far to add a point are not solved,
// and every step must still match Bullet's own test bit for bit.
struct ThresholdWorld : CapsuleWorldBase {
    explicit ThresholdWorld(bool registered) : CapsuleWorldBase(registered, {0, 0, 0}) {
        // Flat for world x < 0, then rising 2 m per metre up to x = 16.
        constexpr int N = 33;
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                heights.push_back(x < 16 ? 0.0f : 2.0f * static_cast<float>(x - 16));
        MakeField(N, 32.0f);
        AddStatic(*field, {0, 16, 0});
        // A flat floor and a wall leaning back at about 17 degrees from the vertical.
        const btVector3 floor[3] = {{20, 0, -20}, {50, 0, -20}, {35, 0, 25}};
        const btVector3 wall[3] = {{60, -5, -20}, {60, -5, 20}, {66, 15, 0}};
        mesh.addTriangle(floor[0], floor[1], floor[2]);
        mesh.addTriangle(wall[0], wall[1], wall[2]);
        AddMesh({0, 0, 0});

        const btVector3 steepNormal = btVector3(-2, 1, 0).normalized();
        const btVector3 wallNormal = (wall[1] - wall[0]).cross(wall[2] - wall[0]).normalized();
        const float gaps[] = {-0.01f,  0.005f, 0.015f, 0.018f, 0.019f, 0.02f,
                              0.0205f, 0.022f, 0.03f,  0.08f,  0.4f};
        const btQuaternion poses[] = {btQuaternion::getIdentity(),
                                      btQuaternion(btVector3(0.3f, 0, 1).normalized(), 0.7f),
                                      btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI)};
        int slot = 0;
        for (const btQuaternion& pose : poses)
            for (float gap : gaps) {
                const float row = static_cast<float>(slot % 11) * 2.8f - 14.0f;
                const float col = static_cast<float>(slot / 11);
                // Flat heightfield, steep heightfield, flat mesh, leaning mesh wall.
                Place(pose, {-13.0f + 4.0f * col, 0, row}, {0, 1, 0}, gap);
                Place(pose, btVector3(4.0f + 4.0f * col, 8.0f + 8.0f * col, row), steepNormal, gap);
                Place(pose, {26.0f + 4.0f * col, 0, row}, {0, 1, 0}, gap);
                Place(pose,
                      wall[0] + (wall[2] - wall[0]) * (0.2f + 0.15f * col) + btVector3(0, 0, row),
                      wallNormal, gap);
                ++slot;
            }
    }
    // A capsule `gap` (m) off the plane through `onSurface` with unit `normal`, moving toward it
    // at 5 cm/s.
    void Place(const btQuaternion& pose, const btVector3& onSurface, const btVector3& normal,
               float gap) {
        const btVector3 up = btMatrix3x3(pose).getColumn(1);
        const float reach =
            capsule.getRadius() + capsule.getHalfHeight() * std::fabs(up.dot(normal));
        AddCapsule(btTransform(pose, onSurface + normal * (reach + gap)), normal * -0.05f);
    }
};

TEST(CapsuleTriangleCollision, CapsulesAroundTheBreakingThresholdMatchBullet) {
    std::size_t touching = 0;
    StepBesideBullet<ThresholdWorld>(40, touching);
    EXPECT_GT(touching, 1000u);
}

}  // namespace
}  // namespace engine::detail
