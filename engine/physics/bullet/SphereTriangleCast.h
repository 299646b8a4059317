#pragma once
// Internal to engine/physics: the time of impact of a sphere swept past triangles, the solve
// btTriangleConvexcastCallback::processTriangle runs for each triangle of a concave shape (a
// continuous convex collision of the sphere against the triangle, by GJK), with the same bits.
#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// btTransformUtil::calculateVelocity(from, to, 1, linVel, angVel), the same bits. Where both
// rotations are exactly the identity (every entry 1 or a zero of either sign), Bullet's rotation
// difference comes out as exactly none (the product of one with the other's inverse is exactly
// the identity again, its quaternion (0, 0, 0, 1) has the angle 2 acos(1) = 0, and the x axis it
// falls back on times 0 is (0, 0, 0)): that is given without working it out.
void UnitTimeVelocity(const btTransform& from, const btTransform& to, btVector3& linVel,
                      btVector3& angVel);

// One sweep of a sphere past the triangles of one concave object (or past one box): what Bullet
// recomputes for every triangle (the motion's velocities, the bounding discs, the interpolated
// rotations) worked out once, and the closest-point queries inlined for a sphere and a triangle.
class SphereTriangleCast {
public:
    // Whether the sweep can take this path: a sphere moved without turning past an object that
    // does not move (both angular velocities exactly zero, as a translation gives). Otherwise
    // Bullet's own per-triangle solve runs.
    static bool Applies(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                        const btTransform& triangleToWorld);

    // Whether a triangle's or a box's solve can take this path (finite, not astronomically far
    // or large).
    static bool Handles(const btVector3* triangle);
    static bool Handles(const btBoxShape& box);

    SphereTriangleCast(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                       const btTransform& triangleToWorld);

    // btContinuousConvexCollision::calcTimeOfImpact of the sphere against the triangle (with
    // `margin`) from `from` to `to`, the triangle fixed at triangleToWorld: the same return
    // value and, when it returns true, the same fraction, normal and hit point in `result`.
    bool TimeOfImpact(const btVector3* triangle, btScalar margin,
                      btConvexCast::CastResult& result) const;
    // The same against a box (the object at triangleToWorld), as btCollisionWorld's per-object
    // sweep query runs it for a convex object.
    bool TimeOfImpact(const btBoxShape& box, btConvexCast::CastResult& result) const;

private:
    // The solve against the object whose support points `core` gives (with `margin`);
    // `withShape(use)` calls use(shape) with the object as a Bullet shape, for the penetration
    // case that Bullet's own detector takes.
    template <class Core, class WithShape>
    bool Cast(const Core& core, btScalar margin, WithShape withShape,
              btConvexCast::CastResult& result) const;
    template <class ClosestPoints>
    bool Solve(ClosestPoints& computeClosestPoints, btConvexCast::CastResult& result) const;

    const btSphereShape& sphere_;
    btTransform fromA_;
    btTransform fromB_;
    btVector3 linVelA_, linVelB_;
    btVector3 relLinVel_;
    btScalar maxAngularProjectedVelocity_;
    btScalar relLinVelocLength_;
    // The rotations integrateTransform gives for any fraction when nothing turns.
    btMatrix3x3 basisA_, basisB_;
};

}  // namespace engine::detail
