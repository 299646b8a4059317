#pragma once
// Internal to engine/physics: a convex sweep through a collision world that gives the same hits
// as btCollisionWorld::convexSweepTest, bit for bit, at less cost on heightfields.
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/NearbyLeaves.h"

namespace engine::detail {

// Sweeps `shape` from `from` to `to` (translation only) through `world`'s broadphase and reports
// to `result` exactly what btCollisionWorld::convexSweepTest reports: the same objects in the same
// order, each through the simulation's own per-object query. The one difference is work skipped:
// a heightfield's triangle farther from the shape's path than the shape's bounding radius (plus a
// slack far above rounding) cannot be touched, and the simulation's time-of-impact solve would
// find nothing on it, so it is not solved; once a hit is kept, the same holds for the path up to
// it (a hit beyond the nearest is never reported).
// With `nearby` (for the world's btDbvtBroadphase), the broadphase walk goes through its list.
void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                 btScalar allowedPenetration, NearbyLeaves* nearby = nullptr);

// Contacts of `probe` (not in the world) with the world's objects, reported to `result` as
// btCollisionWorld::contactTest reports them: the same objects in the same order, each through
// the simulation's own pair test. Only points at most `farthest` (m, negative inside) apart are
// wanted: a heightfield no triangle of which comes within the probe's bounding radius of its
// origin, plus `farthest` and a slack, is not tested, since it could only report farther points.
void ContactTest(btCollisionWorld& world, btCollisionObject& probe,
                 btCollisionWorld::ContactResultCallback& result, btScalar farthest,
                 NearbyLeaves* nearby = nullptr);

// btCollisionWorld::rayTest: the same objects in the same order through rayTestSingle, the
// broadphase walk through `nearby` when given.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result, NearbyLeaves* nearby = nullptr);

// Squared distance (m^2) between segment [p0, p1] and triangle (a, b, c); in double so that the
// bound it gives is exact far below the slack it is used with.
double SegmentTriangleDistanceSquared(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                      const btVector3& b, const btVector3& c);

// Whether segment [p0, p1] comes within sqrt(reach2) (m) of triangle (a, b, c): the distance
// above compared with it, stopping at the first candidate pair of points within reach.
bool SegmentTriangleWithin(const btVector3& p0, const btVector3& p1, const btVector3& a,
                           const btVector3& b, const btVector3& c, double reach2);

}  // namespace engine::detail
