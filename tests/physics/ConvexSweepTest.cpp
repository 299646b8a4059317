// The sweep and contact test that skip heightfield triangles out of reach must report exactly what
// the simulation's own btCollisionWorld::convexSweepTest and contactTest report: every result
// call, in the same order, with the same bits.
#include "engine/physics/bullet/ConvexSweep.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/bullet/HeightfieldShape.h"
#include "tests/physics/FloatBits.h"

namespace engine::detail {
namespace {

// One result call of a sweep, as its bits.
struct SweepCall {
    const btCollisionObject* object;
    int triangle;
    std::uint32_t fraction, nx, ny, nz, px, py, pz;
    bool operator==(const SweepCall&) const = default;
};

// Keeps the nearest hit like the query layer does, and records every call it receives.
struct RecordingSweep : btCollisionWorld::ClosestConvexResultCallback {
    RecordingSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3& n = r.m_hitNormalLocal;
        const btVector3& p = r.m_hitPointLocal;
        calls.push_back({r.m_hitCollisionObject,
                         r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                         Bits(r.m_hitFraction), Bits(n.x()), Bits(n.y()), Bits(n.z()), Bits(p.x()),
                         Bits(p.y()), Bits(p.z())});
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    std::vector<SweepCall> calls;
};

struct ContactCall {
    const btCollisionObject* object;
    int index;
    std::uint32_t distance;
    bool operator==(const ContactCall&) const = default;
};

struct RecordingContacts : btCollisionWorld::ContactResultCallback {
    explicit RecordingContacts(btScalar farthest) : farthest(farthest) {}
    // The probe is the first object of every pair; only the points asked for are promised.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() <= farthest)
            calls.push_back({w1->getCollisionObject(), i1, Bits(cp.getDistance())});
        return 0;
    }
    btScalar farthest;
    std::vector<ContactCall> calls;
};

struct RayCall {
    const btCollisionObject* object;
    int part, triangle;
    std::uint32_t fraction, nx, ny, nz;
    bool operator==(const RayCall&) const = default;
};

// Keeps the nearest hit as Bullet's closest-hit callback does, and records every call.
struct RecordingRay : btCollisionWorld::ClosestRayResultCallback {
    RecordingRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btVector3& n = r.m_hitNormalLocal;
        calls.push_back({r.m_collisionObject,
                         r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1,
                         r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                         Bits(r.m_hitFraction), Bits(n.x()), Bits(n.y()), Bits(n.z())});
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    std::vector<RayCall> calls;
};

// A hilly 100 m heightfield of 2 m cells (rises up to 45 degrees), with stair blocks and a ball
// standing on it: what a character's probes meet. The field is Bullet's own shape, or (with the
// parameter) the world's HeightfieldShape, whose clipped walks the sweep and the contact test take.
class SweepWorld : public ::testing::TestWithParam<bool> {
protected:
    SweepWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        constexpr int N = 51;
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                heights_.push_back(1.0f + std::sin(x * 0.9f) * std::cos(z * 0.7f) +
                                   0.3f * std::sin(x * 2.3f + z * 1.1f));
        if (GetParam())
            field_ =
                std::make_unique<HeightfieldShape>(N, N, heights_.data(), -0.5f, 2.5f, 1, false);
        else
            field_ = std::make_unique<btHeightfieldTerrainShape>(N, N, heights_.data(), -0.5f, 2.5f,
                                                                 1, false);
        field_->setLocalScaling({2.0f, 1.0f, 2.0f});
        Add(*field_, {0.0f, 1.0f, 0.0f});
        for (int i = 0; i < 5; ++i) {
            boxes_.push_back(
                std::make_unique<btBoxShape>(btVector3(6.0f, 0.5f + 0.15f * i, 0.15f)));
            Add(*boxes_.back(), {3.0f, 0.5f, -4.0f + 0.3f * i});
        }
        Add(ball_, {-5.0f, 2.0f, 5.0f});
        world_.updateAabbs();
    }
    ~SweepWorld() override {
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
    }

    void Add(btCollisionShape& shape, const btVector3& at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world_.addCollisionObject(object.get());
        objects_.push_back(std::move(object));
    }

    // Deterministic values in [lo, hi).
    float Next(float lo, float hi) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<float> heights_;
    std::unique_ptr<btHeightfieldTerrainShape> field_;
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
    btSphereShape ball_{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::uint32_t seed_ = 12345u;
};

TEST_P(SweepWorld, SweepsReportWhatTheSimulationsSweepReports) {
    btSphereShape sphere(0.27f);
    btCapsuleShape capsule(0.15f, 1.5f);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btConvexShape& shape = i % 4 == 3 ? static_cast<const btConvexShape&>(capsule)
                                                : static_cast<const btConvexShape&>(sphere);
        const btVector3 from(Next(-30.0f, 30.0f), Next(0.5f, 5.0f), Next(-30.0f, 30.0f));
        // Mostly straight down (the ground probe), else any way down or sideways.
        const btVector3 dir =
            i % 2 == 0 ? btVector3(0, -1, 0) : btVector3(Next(-1, 1), Next(-1, 0.2f), Next(-1, 1));
        const btVector3 to = from + dir.normalized() * Next(0.2f, 4.0f);
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        RecordingSweep theirs(from, to);
        world_.convexSweepTest(&shape, start, end, theirs, 0.0f);
        RecordingSweep ours(from, to);
        ConvexSweep(world_, shape, start, end, ours, 0.0f);
        ASSERT_EQ(ours.calls, theirs.calls) << "sweep " << i;
        ASSERT_EQ(Bits(ours.m_closestHitFraction), Bits(theirs.m_closestHitFraction));
        hits += theirs.hasHit() ? 1 : 0;
    }
    // The sample meets the ground, the stairs and the ball often enough to mean something.
    EXPECT_GT(hits, 1500);
}

TEST_P(SweepWorld, ContactTestsReportWhatTheSimulationsContactTestReports) {
    btSphereShape sphere(0.27f);
    btCapsuleShape capsule(0.3f, 1.2f);
    int touching = 0;
    for (int i = 0; i < 3000; ++i) {
        btCollisionObject probe;
        probe.setCollisionShape(i % 3 == 2 ? static_cast<btCollisionShape*>(&capsule) : &sphere);
        const float x = Next(-30.0f, 30.0f);
        const float z = Next(-30.0f, 30.0f);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(x, Next(-0.5f, 3.5f), z)));
        for (const btScalar farthest : {btScalar(-0.001), btScalar(0.0)}) {
            RecordingContacts theirs(farthest);
            world_.contactTest(&probe, theirs);
            RecordingContacts ours(farthest);
            ContactTest(world_, probe, ours, farthest);
            ASSERT_EQ(ours.calls, theirs.calls) << "probe " << i;
            touching += theirs.calls.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(touching, 1000);
}

// Rays through the world's leaf lists (and, on HeightfieldShape, its own walk of a ray within one
// cell): every result call as btCollisionWorld::rayTest makes it.
TEST_P(SweepWorld, RaysReportWhatTheSimulationsRayTestReports) {
    NearbyLeaves nearby;
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 from(Next(-30.0f, 30.0f), Next(0.5f, 5.0f), Next(-30.0f, 30.0f));
        // Mostly straight down (the ground, step and slide probes), a few with a little lean
        // (still within a cell), else any way.
        btVector3 dir(0, -1, 0);
        if (i % 4 == 1)
            dir = btVector3(Next(-0.01f, 0.01f), -1, Next(-0.01f, 0.01f));
        else if (i % 4 == 2)
            dir = btVector3(Next(-1, 1), Next(-1, 0.2f), Next(-1, 1));
        const btVector3 to = from + dir.normalized() * Next(0.2f, 6.0f);
        RecordingRay theirs(from, to);
        world_.rayTest(from, to, theirs);
        RecordingRay ours(from, to);
        RayTest(world_, from, to, ours, &nearby);
        ASSERT_EQ(ours.calls, theirs.calls) << "ray " << i;
        hits += theirs.hasHit() ? 1 : 0;
    }
    EXPECT_GT(hits, 1500);
}

INSTANTIATE_TEST_SUITE_P(BulletsAndOurField, SweepWorld, ::testing::Bool());

TEST(SegmentTriangleDistance, CasesAroundATriangle) {
    const btVector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    struct Case {
        btVector3 p0, p1;
        double distance;
    };
    const Case cases[] = {
        {{0.5f, 1, 0.5f}, {0.5f, 3, 0.5f}, 1.0},        // above the face, pointing away
        {{0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, 0.0},       // through the face
        {{3, 1, 0}, {3, -1, 0}, 1.0},                   // past vertex b
        {{-1, 0, 1}, {-1, 0, 1}, 1.0},                  // a point beside edge ca
        {{-1, 1, -1}, {3, 1, -1}, std::sqrt(2.0)},      // parallel to edge ab, above and aside
        {{2, 0.5f, 2}, {2, 0.5f, 2}, std::sqrt(2.25)},  // off the long edge bc
    };
    for (const Case& k : cases)
        EXPECT_NEAR(std::sqrt(SegmentTriangleDistanceSquared(k.p0, k.p1, a, b, c)), k.distance,
                    1e-6)
            << k.p0.x() << " " << k.p0.y() << " " << k.p0.z();
}

// The early-out test gives the answer of the distance itself, for segments through, beside and
// far from triangles of every shape, points and slivers included, at reaches around the distance.
TEST(SegmentTriangleDistance, WithinAgreesWithTheDistance) {
    std::uint32_t seed = 777u;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto point = [&next](float r) { return btVector3(next(-r, r), next(-r, r), next(-r, r)); };
    int within = 0;
    for (int i = 0; i < 20000; ++i) {
        const btVector3 a = point(2.0f);
        const btVector3 b = i % 7 == 0 ? a : point(2.0f);  // some without area
        const btVector3 c = i % 11 == 0 ? a.lerp(b, 0.5f) : point(2.0f);
        const btVector3 p0 = point(3.0f);
        const btVector3 p1 = i % 5 == 0 ? p0 : p0 + point(2.0f);  // some points
        const double d2 = SegmentTriangleDistanceSquared(p0, p1, a, b, c);
        for (const double scale : {0.0, 0.5, 0.999, 1.0, 1.001, 2.0}) {
            const double reach2 = d2 * scale;
            ASSERT_EQ(SegmentTriangleWithin(p0, p1, a, b, c, reach2), d2 <= reach2)
                << "case " << i << " scale " << scale;
            within += d2 <= reach2 ? 1 : 0;
        }
    }
    EXPECT_GT(within, 40000);
}

}  // namespace
}  // namespace engine::detail
