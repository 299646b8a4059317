/*
 * Sweeps a sphere against a triangle or box by conservative advancement, following Bullet's
 * continuous convex cast step for step with less work per query. Applies and Handles have to be
 * asked first; the constructor then works out what depends on the sweep and the target's
 * transform, so that one object can serve many triangles. TimeOfImpact passes the target's core to
 * Cast, which supplies the closest-point query, and Solve uses that query to step the sphere
 * forward.
 */
#include "engine/physics/bullet/SphereTriangleCast.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btTransformUtil.h>

#include <cmath>

#include "engine/physics/bullet/GjkClosestPoints.h"

namespace engine::detail {

namespace {

// Bullet's iteration cap of the continuous collision (btContinuousConvexCollision.cpp).
constexpr int MAX_ITERATIONS = 64;

// An exact test: -0 counts as zero, while NaN or the smallest remainder does not.
bool IsZero(const btVector3& v) {
    return v.x() == btScalar(0) && v.y() == btScalar(0) && v.z() == btScalar(0);
}

// Far below where a triangle's bounding disc (which Bullet multiplies by a zero angular speed)
// could overflow; beyond it, or for a NaN, Bullet's own solve runs.
constexpr btScalar ORDINARY = btScalar(1e15);

bool Ordinary(const btVector3* triangle) {
    // Written as a negated less-than because comparisons with NaN are false, so NaN is refused
    // along with large values.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(triangle[i][k]) < ORDINARY))
                return false;
    return true;
}

// Every entry exactly 1 on the diagonal and 0 (of either sign) off it.
bool IsIdentity(const btMatrix3x3& m) {
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (m[i][k] != (i == k ? btScalar(1.) : btScalar(0.)))
                return false;
    return true;
}

}  // namespace

void UnitTimeVelocity(const btTransform& from, const btTransform& to, btVector3& linVel,
                      btVector3& angVel) {
    if (!IsIdentity(from.getBasis()) || !IsIdentity(to.getBasis())) {
        btTransformUtil::calculateVelocity(from, to, btScalar(1.), linVel, angVel);
        return;
    }
    // Bullet's own expressions for the time step 1.
    linVel = (to.getOrigin() - from.getOrigin()) / btScalar(1.);
    angVel = btVector3(btScalar(1.), btScalar(0.), btScalar(0.)) * btScalar(0.) / btScalar(1.);
}

bool SphereTriangleCast::Applies(const btConvexShape& shape, const btTransform& from,
                                 const btTransform& to, const btTransform& triangleToWorld) {
    if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return false;
    btVector3 linVel, angVelA, angVelB;
    UnitTimeVelocity(from, to, linVel, angVelA);
    // The target stands still, yet for a rotated basis the calculation may leave a tiny spin from
    // rounding, so it is tested like the sphere's. Only the angular results matter here; linVel is
    // overwritten.
    UnitTimeVelocity(triangleToWorld, triangleToWorld, linVel, angVelB);
    return IsZero(angVelA) && IsZero(angVelB) &&
           std::isfinite(static_cast<const btSphereShape&>(shape).getAngularMotionDisc());
}

// Expects inputs for which Applies returned true, since one stored basis per body is only right
// when nothing rotates.
SphereTriangleCast::SphereTriangleCast(const btSphereShape& sphere, const btTransform& from,
                                       const btTransform& to, const btTransform& triangleToWorld)
    : sphere_(sphere), fromA_(from), fromB_(triangleToWorld) {
    btVector3 angVelA, angVelB;
    UnitTimeVelocity(from, to, linVelA_, angVelA);
    UnitTimeVelocity(triangleToWorld, triangleToWorld, linVelB_, angVelB);
    const btScalar boundingRadiusA = sphere.getAngularMotionDisc();
    // Bullet adds angVelB.length() times the triangle's bounding disc: zero times a finite disc
    // (Ordinary triangles only), the same +0 as here.
    maxAngularProjectedVelocity_ =
        angVelA.length() * boundingRadiusA + angVelB.length() * btScalar(0.);
    // Target minus sphere, so that its dot product with the normal on the target is positive while
    // the sphere approaches. A sphere moving by (0, -4, 0) towards a floor with normal (0, 1, 0)
    // gives +4.
    relLinVel_ = linVelB_ - linVelA_;
    relLinVelocLength_ = (linVelB_ - linVelA_).length();
    // With no angular velocity, integrateTransform's rotation is the same for every fraction
    // above 0 (its exponential map turns by cos(0) = 1 about a zero axis): take it once.
    btTransform t;
    btTransformUtil::integrateTransform(from, linVelA_, angVelA, btScalar(0.5), t);
    basisA_ = t.getBasis();
    btTransformUtil::integrateTransform(triangleToWorld, linVelB_, angVelB, btScalar(0.5), t);
    basisB_ = t.getBasis();
}

template <class ClosestPoints>
bool SphereTriangleCast::Solve(ClosestPoints& computeClosestPoints,
                               btConvexCast::CastResult& result) const {
    // What Bullet's calcTimeOfImpact does with these inputs, step for step; its debug drawing,
    // DebugDraw and reportFailure do nothing on a plain CastResult, and the relative transform it
    // computes each iteration is never read.
    if ((relLinVelocLength_ + maxAngularProjectedVelocity_) == 0.f)
        return false;
    const btScalar maxAngularProjectedVelocity = maxAngularProjectedVelocity_;
    const btVector3& relLinVel = relLinVel_;

    btScalar lambda = btScalar(0.);
    btVector3 n;
    n.setValue(btScalar(0.), btScalar(0.), btScalar(0.));
    bool hasResult = false;
    btVector3 c;
    btScalar lastLambda = lambda;
    int numIter = 0;
    // The gap at which the shapes count as touching, not the size of the sphere.
    btScalar radius = 0.001f;

    btPointCollector pointCollector1;
    {
        // Queries the start pose. If the gap is already within tolerance and the sphere is moving
        // inwards, the loop is skipped and the hit has fraction 0.
        computeClosestPoints(fromA_, fromB_, pointCollector1);
        hasResult = pointCollector1.m_hasResult;
        c = pointCollector1.m_pointInWorld;
    }
    if (!hasResult)
        return false;

    btScalar dist;
    // Adding the allowed penetration makes the gap look larger, so the sphere may sink that much
    // deeper before it counts as a hit.
    dist = pointCollector1.m_distance + result.m_allowedPenetration;
    n = pointCollector1.m_normalOnBInWorld;
    btScalar projectedLinearVelocity = relLinVel.dot(n);
    // A sphere moving away from or along the surface cannot close the gap, even when it starts out
    // touching.
    if ((projectedLinearVelocity + maxAngularProjectedVelocity) <= SIMD_EPSILON)
        return false;

    while (dist > radius) {
        btScalar dLambda = btScalar(0.);
        projectedLinearVelocity = relLinVel.dot(n);
        if ((projectedLinearVelocity + maxAngularProjectedVelocity) <= SIMD_EPSILON)
            return false;
        // The gap cannot close faster than this speed, so the step does not jump past the contact.
        // A gap of 2 at speed 4 advances lambda by 0.5; against a flat face the next query finds
        // no gap left and the fraction is 0.5.
        dLambda = dist / (projectedLinearVelocity + maxAngularProjectedVelocity);
        lambda += dLambda;
        // Beyond 1 the contact would lie past the end of the sweep.
        if (lambda > btScalar(1.) || lambda < btScalar(0.))
            return false;
        // A step too small to change lambda in floating point would repeat the same query.
        if (lambda <= lastLambda)
            return false;
        lastLambda = lambda;

        // integrateTransform: the origin moved by the velocity, the rotation found once.
        const btTransform interpolatedTransA(basisA_, fromA_.getOrigin() + linVelA_ * lambda);
        const btTransform interpolatedTransB(basisB_, fromB_.getOrigin() + linVelB_ * lambda);

        btPointCollector pointCollector;
        computeClosestPoints(interpolatedTransA, interpolatedTransB, pointCollector);
        if (pointCollector.m_hasResult) {
            dist = pointCollector.m_distance + result.m_allowedPenetration;
            c = pointCollector.m_pointInWorld;
            n = pointCollector.m_normalOnBInWorld;
        } else {
            return false;
        }
        numIter++;
        // Tested before the loop condition, so the 65th step is a miss even if it has just closed
        // the gap.
        if (numIter > MAX_ITERATIONS)
            return false;
    }
    // The result is written only on success; a miss leaves the caller's values as they were.
    result.m_fraction = lambda;
    result.m_normal = n;
    result.m_hitPoint = c;
    return true;
}

template <class Core, class WithShape>
bool SphereTriangleCast::Cast(const Core& core, btScalar margin, WithShape withShape,
                              btConvexCast::CastResult& result) const {
    gjk::SimplexSolver simplexSolver;
    const btScalar marginA = sphere_.getMargin();
    // The margin of a Bullet sphere is its whole radius, so the core needs no size of its own.
    const gjk::SphereCore a;
    auto computeClosestPoints = [&](const btTransform& transA, const btTransform& transB,
                                    btPointCollector& pointCollector) {
        simplexSolver.reset();
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = transA;
        input.m_transformB = transB;
        // True means the quick query has filled in the collector and the work is done.
        if (gjk::ClosestPoints(a, core, marginA, margin, input, simplexSolver, pointCollector))
            return;
        // The penetration case: Bullet's own detector with its depth solver.
        withShape([&](const btConvexShape& shape) {
            btGjkEpaPenetrationDepthSolver gjkEpaPenetrationSolver;
            // The failed attempt has used this solver, so it is cleared again before Bullet's
            // detector takes it over.
            simplexSolver.reset();
            btGjkPairDetector gjk(&sphere_, &shape, sphere_.getShapeType(), shape.getShapeType(),
                                  sphere_.getMargin(), shape.getMargin(), &simplexSolver,
                                  &gjkEpaPenetrationSolver);
            gjk.getClosestPoints(input, pointCollector, nullptr);
        });
    };
    return Solve(computeClosestPoints, result);
}

bool SphereTriangleCast::TimeOfImpact(const btVector3* triangle, btScalar margin,
                                      btConvexCast::CastResult& result) const {
    // The Bullet triangle is built only when the fallback asks for it, and lives only for the
    // duration of that call.
    auto withShape = [&](auto use) {
        btTriangleShape triangleShape(triangle[0], triangle[1], triangle[2]);
        triangleShape.setMargin(margin);
        use(triangleShape);
    };
    return Cast(gjk::TriangleCore{triangle}, margin, withShape, result);
}

bool SphereTriangleCast::TimeOfImpact(const btBoxShape& box,
                                      btConvexCast::CastResult& result) const {
    auto withShape = [&](auto use) { use(box); };
    // The implicit dimensions are half extents without the margin, which is why the margin is
    // passed separately.
    return Cast(gjk::BoxCore{box.getImplicitShapeDimensions()}, box.getMargin(), withShape, result);
}

bool SphereTriangleCast::Handles(const btVector3* triangle) {
    return Ordinary(triangle);
}

bool SphereTriangleCast::Handles(const btBoxShape& box) {
    // Not a real triangle: the box's dimensions, scaling and margin are packed into three vectors
    // so that Ordinary can check them all.
    const btVector3 corner[3] = {box.getImplicitShapeDimensions(), box.getLocalScaling(),
                                 btVector3(box.getMargin(), 0, 0)};
    return Ordinary(corner);
}

}  // namespace engine::detail
