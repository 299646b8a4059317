#include "engine/physics/bullet/CapsuleTriangleCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <new>
#include <typeinfo>

#include "engine/physics/bullet/ConvexSweep.h"
#include "engine/physics/bullet/GjkClosestPoints.h"

namespace engine::detail {

namespace {

// Slack (m) on the distance beyond which a triangle cannot add a contact point: far above the
// rounding of the float inputs to the distance (half a float step at 4 km, 0.24 mm) and of GJK's
// own float support points (micrometres on a metre-sized pair).
constexpr double FAR_SLACK = 0.001;
// Past this coordinate (m) the inputs' rounding nears the slack, and no triangle is skipped.
constexpr double FAR_LIMIT = 4096.0;

btVector3 WorldPoint(const btTransform& transform, const btVector3& local) {
    double p[3];
    for (int i = 0; i < 3; ++i) {
        const btVector3& row = transform.getBasis()[i];
        p[i] = double(row.x()) * local.x() + double(row.y()) * local.y() +
               double(row.z()) * local.z() + double(transform.getOrigin()[i]);
    }
    return btVector3(btScalar(p[0]), btScalar(p[1]), btScalar(p[2]));
}

bool Near(const btVector3& p) {
    return std::fabs(p.x()) < FAR_LIMIT && std::fabs(p.y()) < FAR_LIMIT &&
           std::fabs(p.z()) < FAR_LIMIT;
}

// Whether the triangle is provably too far from the capsule for the closest-point query to add
// a point to `resultOut`. A plain btManifoldResult drops every point deeper than the manifold's
// breaking threshold, and the query never reports a separation below the true one: its distance
// is the length of a point of its simplex, which lies in the cores' Minkowski difference, less
// both margins, and its alternatives (the support-plane distances, the penetration solver's
// witnesses, which lie on the cores) are no smaller; nothing else it does outlives the call.
// Other results (a contact test's) keep every point the query reports and are never skipped.
bool CannotTouch(const btCapsuleShape& capsule, const btTransform& capsulePose,
                 const btTriangleShape& triangle, const btTransform& trianglePose,
                 const btManifoldResult& resultOut, const btPersistentManifold& manifold) {
    if (typeid(resultOut) != typeid(btManifoldResult))
        return false;
    btVector3 tip(0, 0, 0);
    tip[capsule.getUpAxis()] = capsule.getHalfHeight();
    // The lower end first (up axis up): the distance test stops at the first candidate within
    // reach, and a standing capsule's nearest triangles are under its feet.
    const btVector3 p0 = WorldPoint(capsulePose, -tip);
    const btVector3 p1 = WorldPoint(capsulePose, tip);
    const btVector3 a = WorldPoint(trianglePose, triangle.m_vertices1[0]);
    const btVector3 b = WorldPoint(trianglePose, triangle.m_vertices1[1]);
    const btVector3 c = WorldPoint(trianglePose, triangle.m_vertices1[2]);
    if (!Near(p0) || !Near(p1) || !Near(a) || !Near(b) || !Near(c))
        return false;
    const double reach = double(capsule.getMargin()) + double(triangle.getMargin()) +
                         double(manifold.getContactBreakingThreshold()) + FAR_SLACK;
    return !SegmentTriangleWithin(p0, p1, a, b, c, reach * reach);
}

// btConvexConvexAlgorithm as it runs for a capsule (body 0, as btConvexTriangleCallback orders
// them) against a triangle: no capsule-capsule shortcut, no polyhedral clipping, no perturbation
// (its create function asks for none), the concave algorithm's manifold.
class CapsuleTriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleTriangleAlgorithm(btPersistentManifold* manifold,
                             const btCollisionAlgorithmConstructionInfo& ci,
                             const btCollisionObjectWrapper* body0Wrap,
                             const btCollisionObjectWrapper* body1Wrap,
                             btConvexPenetrationDepthSolver* pdSolver)
        : btActivatingCollisionAlgorithm(ci, body0Wrap, body1Wrap),
          pdSolver_(pdSolver),
          manifold_(manifold) {}

    ~CapsuleTriangleAlgorithm() override {
        if (ownManifold_ && manifold_ != nullptr)
            m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0Wrap,
                          const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo,
                          btManifoldResult* resultOut) override {
        if (manifold_ == nullptr) {
            manifold_ = m_dispatcher->getNewManifold(body0Wrap->getCollisionObject(),
                                                     body1Wrap->getCollisionObject());
            ownManifold_ = true;
        }
        resultOut->setPersistentManifold(manifold_);
        const auto* min0 = static_cast<const btConvexShape*>(body0Wrap->getCollisionShape());
        const auto* min1 = static_cast<const btConvexShape*>(body1Wrap->getCollisionShape());

        btGjkPairDetector::ClosestPointInput input;
        input.m_maximumDistanceSquared = min0->getMargin() + min1->getMargin() +
                                         manifold_->getContactBreakingThreshold() +
                                         resultOut->m_closestPointDistanceThreshold;
        input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
        input.m_transformA = body0Wrap->getWorldTransform();
        input.m_transformB = body1Wrap->getWorldTransform();

        gjk::SimplexSolver simplexSolver;
        const auto& capsule = static_cast<const btCapsuleShape&>(*min0);
        const auto& triangle = static_cast<const btTriangleShape&>(*min1);
        if (CannotTouch(capsule, input.m_transformA, triangle, input.m_transformB, *resultOut,
                        *manifold_)) {
            if (ownManifold_)
                resultOut->refreshContactPoints();
            return;
        }
        const gjk::CapsuleCore a{capsule.getHalfHeight(), capsule.getUpAxis()};
        const gjk::TriangleCore b{&triangle.m_vertices1[0]};
        if (!gjk::ClosestPoints(a, b, min0->getMargin(), min1->getMargin(), input, simplexSolver,
                                *resultOut)) {
            // The penetration case: Bullet's own detector with its depth solver.
            btGjkPairDetector gjkPairDetector(min0, min1, &simplexSolver, pdSolver_);
            gjkPairDetector.setMinkowskiA(min0);
            gjkPairDetector.setMinkowskiB(min1);
            gjkPairDetector.getClosestPoints(input, *resultOut, dispatchInfo.m_debugDraw);
        }
        if (ownManifold_)
            resultOut->refreshContactPoints();
    }

    // Bullet's own (the concave algorithm answers time-of-impact queries itself; this is for
    // completeness).
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo,
                                   btManifoldResult* resultOut) override {
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
        btConvexConvexAlgorithm bullet(manifold_, ci, nullptr, nullptr, pdSolver_, 0, 3);
        return bullet.calculateTimeOfImpact(body0, body1, dispatchInfo, resultOut);
    }

    void getAllContactManifolds(btManifoldArray& manifoldArray) override {
        if (manifold_ != nullptr && ownManifold_)
            manifoldArray.push_back(manifold_);
    }

private:
    btConvexPenetrationDepthSolver* pdSolver_;
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
};

class CapsuleTriangleCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    btCollisionAlgorithm* CreateCollisionAlgorithm(
        btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
        const btCollisionObjectWrapper* body1Wrap) override {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
        return new (mem) CapsuleTriangleAlgorithm(ci.m_manifold, ci, body0Wrap, body1Wrap, &pd_);
    }

private:
    btGjkEpaPenetrationDepthSolver pd_;  // holds no state, like the configuration's own
};

// The dispatcher's pool hands out blocks the size of Bullet's largest algorithm.
static_assert(sizeof(CapsuleTriangleAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> RegisterCapsuleTriangleCollision(
    btCollisionDispatcher& dispatcher) {
    auto create = std::make_unique<CapsuleTriangleCreateFunc>();
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                           create.get());
    return create;
}

}  // namespace engine::detail
