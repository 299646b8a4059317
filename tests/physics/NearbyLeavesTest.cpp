// Queries that walk a short list of nearby broadphase leaves must reach the same objects in the
// same order as the broadphase's own walks, also while the world changes between them.
#include "engine/physics/bullet/NearbyLeaves.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet/ConvexSweep.h"

namespace engine::detail {
namespace {

// Records the proxies a walk hands over, in order.
struct RecordingRay : btBroadphaseRayCallback {
    RecordingRay(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        for (int i = 0; i < 3; ++i)
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visited.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> visited;
};

struct RecordingBox : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        visited.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> visited;
};

// Every hit a ray test reports, in order (the closest-hit rule of the query layer).
struct RecordingHits : btCollisionWorld::ClosestRayResultCallback {
    RecordingHits(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        objects.push_back(r.m_collisionObject);
        fractions.push_back(r.m_hitFraction);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    std::vector<const btCollisionObject*> objects;
    std::vector<btScalar> fractions;
};

class NearbyWorld : public ::testing::Test {
protected:
    NearbyWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        constexpr int N = 41;
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                heights_.push_back(1.0f + std::sin(x * 0.5f) * std::cos(z * 0.4f));
        field_ = std::make_unique<btHeightfieldTerrainShape>(N, N, heights_.data(), 0.0f, 2.0f, 1,
                                                             false);
        field_->setLocalScaling({2.0f, 1.0f, 2.0f});
        Add(*field_, {0.0f, 1.0f, 0.0f});
        for (int i = 0; i < 8; ++i)
            Add(box_, {-10.0f + 3.0f * i, 1.0f, 4.0f});
        // A crowd of balls 1.5 m apart: the neighbours a character's probes pass.
        for (int i = 0; i < 60; ++i)
            Add(ball_, {-12.0f + 1.5f * (i % 15), 2.0f, -8.0f + 1.5f * (i / 15)});
        world_.updateAabbs();
    }
    ~NearbyWorld() override {
        for (auto& o : objects_)
            if (o->getBroadphaseHandle() != nullptr)
                world_.removeCollisionObject(o.get());
    }

    btCollisionObject& Add(btCollisionShape& shape, const btVector3& at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world_.addCollisionObject(object.get());
        objects_.push_back(std::move(object));
        return *objects_.back();
    }

    float Next(float lo, float hi) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

    // Changes the broadphase between query clusters: balls moved a little or teleported, one
    // object removed and added again, the pair search of a step (which moves leaves between the
    // trees and rebalances them).
    void Change(int round) {
        for (int k = 0; k < 5; ++k) {
            btCollisionObject& o = *objects_[9 + static_cast<int>(Next(0, 59.99f))];
            btTransform t = o.getWorldTransform();
            t.getOrigin() += round % 3 == 0 ? btVector3(Next(-5, 5), 0, Next(-5, 5))
                                            : btVector3(Next(-0.1f, 0.1f), 0, Next(-0.1f, 0.1f));
            o.setWorldTransform(t);
            world_.updateSingleAabb(&o);
        }
        if (round % 4 == 1) {
            btCollisionObject& o = *objects_[9 + round % 60];
            world_.removeCollisionObject(&o);
            world_.addCollisionObject(&o);
        }
        if (round % 2 == 0)
            broadphase_.calculateOverlappingPairs(&dispatcher_);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<float> heights_;
    std::unique_ptr<btHeightfieldTerrainShape> field_;
    btBoxShape box_{btVector3(1.0f, 0.5f, 0.15f)};
    btSphereShape ball_{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::uint32_t seed_ = 777u;
};

// Clusters of probes around one place, as a character casts them, with the world changed
// between clusters (and now and then between probes of one cluster).
TEST_F(NearbyWorld, WalksReachWhatTheBroadphasesWalksReach) {
    NearbyLeaves nearby;
    long reached = 0;
    for (int round = 0; round < 400; ++round) {
        const btVector3 at(Next(-14, 14), Next(0.5f, 3.0f), Next(-10, 10));
        for (int q = 0; q < 8; ++q) {
            if (q == 5 && round % 5 == 0)
                Change(round + 1);
            const btVector3 from =
                at + btVector3(Next(-0.5f, 0.5f), Next(-0.5f, 1.0f), Next(-0.5f, 0.5f));
            const btVector3 dir = q % 2 == 0 ? btVector3(0, -1, 0)
                                             : btVector3(Next(-1, 1), Next(-1, 0.5f), Next(-1, 1));
            // Some probes reach out of the cluster's box: the list is made again.
            const btVector3 to = from + dir.normalized() * Next(0.2f, q == 7 ? 6.0f : 2.5f);
            const btVector3 half(Next(0, 0.4f), Next(0, 0.4f), Next(0, 0.4f));
            const btVector3 shapeMin = q % 3 == 0 ? btVector3(0, 0, 0) : -half;
            const btVector3 shapeMax = q % 3 == 0 ? btVector3(0, 0, 0) : half;

            RecordingRay theirs(from, to), ours(from, to);
            broadphase_.rayTest(from, to, theirs, shapeMin, shapeMax);
            nearby.RayTest(broadphase_, from, to, ours, shapeMin, shapeMax);
            ASSERT_EQ(ours.visited, theirs.visited) << "round " << round << " probe " << q;

            RecordingBox theirBox, ourBox;
            broadphase_.aabbTest(from - half, from + half, theirBox);
            nearby.AabbTest(broadphase_, from - half, from + half, ourBox);
            ASSERT_EQ(ourBox.visited, theirBox.visited) << "round " << round << " probe " << q;

            RecordingHits theirHits(from, to), ourHits(from, to);
            world_.rayTest(from, to, theirHits);
            RayTest(world_, from, to, ourHits, &nearby);
            ASSERT_EQ(ourHits.objects, theirHits.objects);
            ASSERT_EQ(ourHits.fractions, theirHits.fractions);
            reached += static_cast<long>(theirs.visited.size() + theirBox.visited.size());
        }
        Change(round);
    }
    EXPECT_GT(reached, 4000);
    // Probes of a cluster share lists: fewer lists made than probes (three walks each).
    EXPECT_LT(nearby.Builds(), 400 * 8);
}

TEST_F(NearbyWorld, QueriesWithoutAFiniteBoxWalkTheTrees) {
    NearbyLeaves nearby;
    const btVector3 from(std::nanf(""), 1, 0);
    const btVector3 to(0, -1, 0);
    RecordingRay theirs(from, to), ours(from, to);
    broadphase_.rayTest(from, to, theirs);
    nearby.RayTest(broadphase_, from, to, ours, btVector3(0, 0, 0), btVector3(0, 0, 0));
    EXPECT_EQ(ours.visited, theirs.visited);
    EXPECT_EQ(nearby.Builds(), 0);
}

}  // namespace
}  // namespace engine::detail
