#include "engine/physics/bullet/ConvexSweep.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>

#include "engine/physics/bullet/HeightfieldShape.h"
#include "engine/physics/bullet/SphereTriangleCast.h"

namespace engine::detail {

namespace {

// Added to the shape's bounding radius before a triangle is skipped (m). The simulation reports a
// touch once its distance estimate falls to a millimetre; its estimates stay within a small
// fraction of a millimetre of the true distance (ours is exact but for rounding), so ten
// millimetres leave a wide gap.
constexpr double SKIP_SLACK = 0.01;

struct Vec {
    double x, y, z;
};

Vec V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(const Vec& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length2(const Vec& a) {
    return Dot(a, a);
}

// Closest point of triangle (a, b, c) to p, by its Voronoi regions.
Vec ClosestOnTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c) {
    const Vec ab = b - a;
    const Vec ac = c - a;
    const Vec ap = p - a;
    const double d1 = Dot(ab, ap);
    const double d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Vec bp = p - b;
    const double d3 = Dot(ab, bp);
    const double d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Vec cp = p - c;
    const double d5 = Dot(ab, cp);
    const double d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Squared distance between segments [p1, q1] and [p2, q2].
double SegmentSegmentDistanceSquared(const Vec& p1, const Vec& q1, const Vec& p2, const Vec& q2) {
    const Vec d1 = q1 - p1;
    const Vec d2 = q2 - p2;
    const Vec r = p1 - p2;
    const double a = Length2(d1);
    const double e = Length2(d2);
    const double f = Dot(d2, r);
    constexpr double tiny = 1e-18;
    double s = 0.0;
    double t = 0.0;
    if (a <= tiny && e <= tiny)
        return Length2(p1 - p2);
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2);
            const double denom = a * e - b * b;
            s = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return Length2((p1 + d1 * s) - (p2 + d2 * t));
}

// Hands `take` the squared distance of each candidate for the nearest pair of segment [p0, p1]
// and triangle (a, b, c), the least so far each time, until `take` returns true. The nearest pair
// has an end of the segment or an edge of the triangle in it, unless the segment passes through
// the triangle: then the point where it crosses the plane is (all but) on the triangle. Every
// candidate is a true distance, so the least is the distance; the crossing comes first, as a
// sweep that reaches a triangle mostly passes through it.
template <class Take>
void SegmentTriangleCandidates(const btVector3& p0, const btVector3& p1, const btVector3& a,
                               const btVector3& b, const btVector3& c, Take take) {
    const Vec s0 = V(p0);
    const Vec s1 = V(p1);
    const Vec ta = V(a);
    const Vec tb = V(b);
    const Vec tc = V(c);
    const Vec n = Cross(tb - ta, tc - ta);
    const double n2 = Length2(n);
    if (n2 <= 1e-24) {
        take(0.0);  // no area: never skipped
        return;
    }
    double best = std::numeric_limits<double>::infinity();
    auto offer = [&](double d2) {
        best = std::min(best, d2);
        return take(best);
    };
    const double e0 = Dot(s0 - ta, n);
    const double e1 = Dot(s1 - ta, n);
    if ((e0 <= 0.0 && e1 >= 0.0) || (e0 >= 0.0 && e1 <= 0.0)) {
        const double t = e0 == e1 ? 0.0 : e0 / (e0 - e1);
        const Vec q = s0 + (s1 - s0) * t;
        if (offer(Length2(q - ClosestOnTriangle(q, ta, tb, tc))))
            return;
    }
    if (offer(Length2(s0 - ClosestOnTriangle(s0, ta, tb, tc))))
        return;
    // A point (a segment of no length) is done: its edge distances are the same point's.
    if (p0.x() == p1.x() && p0.y() == p1.y() && p0.z() == p1.z())
        return;
    if (offer(Length2(s1 - ClosestOnTriangle(s1, ta, tb, tc))))
        return;
    if (offer(SegmentSegmentDistanceSquared(s0, s1, ta, tb)))
        return;
    if (offer(SegmentSegmentDistanceSquared(s0, s1, tb, tc)))
        return;
    offer(SegmentSegmentDistanceSquared(s0, s1, tc, ta));
}

// The shape as the world's own heightfield shape, or null for any other shape (its exact type
// compared: cheaper than a cast through the hierarchy, on every ray).
const HeightfieldShape* AsHeightfieldShape(const btCollisionShape* shape) {
    return typeid(*shape) == typeid(HeightfieldShape) ? static_cast<const HeightfieldShape*>(shape)
                                                      : nullptr;
}

// shape->processAllTriangles(callback, aabbMin, aabbMax) for a callback that drops, first thing,
// every triangle wholly outside [clipMin, clipMax]: the world's heightfield leaves out the cells
// that hold only such triangles.
void ProcessTrianglesClipped(const btConcaveShape* shape, btTriangleCallback* callback,
                             const btVector3& aabbMin, const btVector3& aabbMax,
                             const btVector3& clipMin, const btVector3& clipMax) {
    if (const auto* field = AsHeightfieldShape(shape))
        field->ProcessTrianglesWithin(callback, aabbMin, aabbMax, clipMin, clipMax);
    else
        shape->processAllTriangles(callback, aabbMin, aabbMax);
}

// Whether a triangle lies wholly on one side of a box.
bool OutsideBox(const btVector3* triangle, const btVector3& min, const btVector3& max) {
    btVector3 lo = triangle[0];
    btVector3 hi = triangle[0];
    lo.setMin(triangle[1]);
    hi.setMax(triangle[1]);
    lo.setMin(triangle[2]);
    hi.setMax(triangle[2]);
    for (int i = 0; i < 3; ++i)
        if (lo[i] > max[i] || hi[i] < min[i])
            return true;
    return false;
}

// The simulation's concave branch of a convex sweep (a heightfield, in its local frame), with the
// per-object result bridge the simulation uses, and triangles out of reach skipped.
class HeightfieldCast : public btTriangleConvexcastCallback {
public:
    HeightfieldCast(const btConvexShape* castShape, const btTransform& from, const btTransform& to,
                    btCollisionWorld::ConvexResultCallback* result, const btCollisionObject* object,
                    const btConcaveShape* field, const btTransform& fieldToWorld,
                    const btVector3& fromLocal, const btVector3& toLocal, double reach)
        : btTriangleConvexcastCallback(castShape, from, to, fieldToWorld, field->getMargin()),
          result_(result),
          object_(object),
          from_(fromLocal),
          to_(toLocal),
          reach2_(reach * reach),
          grow_(static_cast<btScalar>(reach) + btScalar(0.001)),
          end_(toLocal) {
        // The path's bounds grown by the reach, rounded outwards by a millimetre more.
        const btScalar grow = grow_;
        pathMin_ = fromLocal;
        pathMin_.setMin(toLocal);
        pathMax_ = fromLocal;
        pathMax_.setMax(toLocal);
        pathMin_ -= btVector3(grow, grow, grow);
        pathMax_ += btVector3(grow, grow, grow);
        endMin_ = pathMin_;
        endMax_ = pathMax_;
        if (SphereTriangleCast::Applies(*castShape, from, to, fieldToWorld))
            sphere_.emplace(static_cast<const btSphereShape&>(*castShape), from, to, fieldToWorld);
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        // Most triangles the heightfield hands over lie wholly to one side of the path's bounds.
        UpdateReachedEnd();
        if (OutsideBox(triangle, endMin_, endMax_))
            return;
        if (!SegmentTriangleWithin(from_, end_, triangle[0], triangle[1], triangle[2], reach2_))
            return;
        if (sphere_ && SphereTriangleCast::Handles(triangle)) {
            ProcessWithSphere(triangle, partId, triangleIndex);
            return;
        }
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal,
                       btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        if (hitFraction <= result_->m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult convexResult(object_, &shapeInfo, hitNormalLocal,
                                                             hitPointLocal, hitFraction);
            return result_->addSingleResult(convexResult, true);
        }
        return hitFraction;
    }

    // The bounds outside which every triangle is dropped.
    const btVector3& PathMin() const { return pathMin_; }
    const btVector3& PathMax() const { return pathMax_; }

private:
    // The part of the path a hit can still be reported on, from the start to end_, and its
    // bounds grown by the reach (endMin_, endMax_). reportHit drops every hit beyond the result's
    // nearest fraction so far, and a solve that reports a fraction has the shape within a
    // millimetre of the triangle there (its loop ends once the distance falls to a millimetre):
    // a triangle farther than the reach from the path up to that fraction can only be hit
    // beyond it (or not at all). The end's rounding, a few micrometres, is far below the slack
    // in the reach.
    void UpdateReachedEnd() {
        const btScalar fraction = std::min(result_->m_closestHitFraction, btScalar(1.));
        if (fraction == endFraction_)
            return;
        endFraction_ = fraction;
        end_ = fraction == btScalar(1.) ? to_ : from_.lerp(to_, fraction);
        const btVector3 grow(grow_, grow_, grow_);
        endMin_ = from_;
        endMin_.setMin(end_);
        endMax_ = from_;
        endMax_.setMax(end_);
        endMin_ -= grow;
        endMax_ += grow;
    }

    // btTriangleConvexcastCallback::processTriangle with its solve done by SphereTriangleCast.
    void ProcessWithSphere(btVector3* triangle, int partId, int triangleIndex) {
        btConvexCast::CastResult castResult;
        castResult.m_fraction = btScalar(1.);
        castResult.m_allowedPenetration = m_allowedPenetration;
        if (!sphere_->TimeOfImpact(triangle, m_triangleCollisionMargin, castResult))
            return;
        if (castResult.m_normal.length2() > btScalar(0.0001) &&
            castResult.m_fraction < m_hitFraction) {
            castResult.m_normal.normalize();
            reportHit(castResult.m_normal, castResult.m_hitPoint, castResult.m_fraction, partId,
                      triangleIndex);
        }
    }

    btCollisionWorld::ConvexResultCallback* result_;
    const btCollisionObject* object_;
    btVector3 from_;
    btVector3 to_;
    double reach2_;
    btScalar grow_;  // the reach rounded outwards by a millimetre (m)
    btVector3 pathMin_;
    btVector3 pathMax_;
    btScalar endFraction_ = btScalar(1.);
    btVector3 end_;
    btVector3 endMin_;
    btVector3 endMax_;
    std::optional<SphereTriangleCast> sphere_;
};

// Radius around the shape's origin that holds all of it, margin included; negative when unknown
// (the heightfield's triangles are then all solved).
double BoundingRadius(const btConvexShape& shape) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return capsule.getHalfHeight() + capsule.getRadius();
        }
        default:
            return -1.0;
    }
}

// The heightfield branch of the simulation's per-object sweep query.
void SweepHeightfield(const btConvexShape& castShape, const btTransform& convexFromTrans,
                      const btTransform& convexToTrans, const btCollisionObject& object,
                      btCollisionWorld::ConvexResultCallback& resultCallback,
                      btScalar allowedPenetration, double bound) {
    const auto* concaveShape = static_cast<const btConcaveShape*>(object.getCollisionShape());
    const btTransform& colObjWorldTransform = object.getWorldTransform();
    const btTransform worldTocollisionObject = colObjWorldTransform.inverse();
    const btVector3 convexFromLocal = worldTocollisionObject * convexFromTrans.getOrigin();
    const btVector3 convexToLocal = worldTocollisionObject * convexToTrans.getOrigin();
    // Rotation of the cast shape in the heightfield's frame.
    const btTransform rotationXform =
        btTransform(worldTocollisionObject.getBasis() * convexToTrans.getBasis());

    const double reach =
        bound + concaveShape->getMargin() + std::fabs(allowedPenetration) + SKIP_SLACK;
    HeightfieldCast tccb(&castShape, convexFromTrans, convexToTrans, &resultCallback, &object,
                         concaveShape, colObjWorldTransform, convexFromLocal, convexToLocal, reach);
    tccb.m_hitFraction = resultCallback.m_closestHitFraction;
    tccb.m_allowedPenetration = allowedPenetration;
    btVector3 boxMinLocal, boxMaxLocal;
    castShape.getAabb(rotationXform, boxMinLocal, boxMaxLocal);

    btVector3 rayAabbMinLocal = convexFromLocal;
    rayAabbMinLocal.setMin(convexToLocal);
    btVector3 rayAabbMaxLocal = convexFromLocal;
    rayAabbMaxLocal.setMax(convexToLocal);
    rayAabbMinLocal += boxMinLocal;
    rayAabbMaxLocal += boxMaxLocal;
    // The cast drops every triangle wholly outside the path's bounds first thing.
    ProcessTrianglesClipped(concaveShape, &tccb, rayAabbMinLocal, rayAabbMaxLocal, tccb.PathMin(),
                            tccb.PathMax());
}

// The simulation's broadphase walk of a convex sweep: every object whose bounds the swept shape's
// bounds cross, in the broadphase's order, until a hit at the very start ends the walk.
class SweepWalk : public btBroadphaseRayCallback {
public:
    SweepWalk(const btConvexShape& castShape, const btTransform& convexFromTrans,
              const btTransform& convexToTrans, btCollisionWorld::ConvexResultCallback& result,
              btScalar allowedPenetration)
        : from_(convexFromTrans),
          to_(convexToTrans),
          result_(result),
          allowedPenetration_(allowedPenetration),
          castShape_(castShape),
          bound_(BoundingRadius(castShape)) {
        const btVector3 unnormalizedRayDir = to_.getOrigin() - from_.getOrigin();
        const btVector3 rayDir = unnormalizedRayDir.normalized();
        // A zero component becomes a large inverse instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] =
                rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0;
        m_lambda_max = rayDir.dot(unnormalizedRayDir);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0.f))
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && bound_ >= 0.0) {
            SweepHeightfield(castShape_, from_, to_, *object, result_, allowedPenetration_, bound_);
            return true;
        }
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            SweepBox(static_cast<const btBoxShape&>(*shape), *object))
            return true;
        btCollisionWorld::objectQuerySingle(&castShape_, from_, to_, object, shape,
                                            object->getWorldTransform(), result_,
                                            allowedPenetration_);
        return true;
    }

private:
    // The convex branch of btCollisionWorld::objectQuerySingleInternal for a sphere swept past a
    // box, its solve done by SphereTriangleCast; false when that path does not apply.
    bool SweepBox(const btBoxShape& box, const btCollisionObject& object) {
        const btTransform& colObjWorldTransform = object.getWorldTransform();
        if (!SphereTriangleCast::Handles(box) ||
            !SphereTriangleCast::Applies(castShape_, from_, to_, colObjWorldTransform))
            return false;
        const SphereTriangleCast cast(static_cast<const btSphereShape&>(castShape_), from_, to_,
                                      colObjWorldTransform);
        btConvexCast::CastResult castResult;
        castResult.m_allowedPenetration = allowedPenetration_;
        castResult.m_fraction = result_.m_closestHitFraction;
        if (cast.TimeOfImpact(box, castResult) &&
            castResult.m_normal.length2() > btScalar(0.0001) &&
            castResult.m_fraction < result_.m_closestHitFraction) {
            castResult.m_normal.normalize();
            btCollisionWorld::LocalConvexResult localConvexResult(
                &object, 0, castResult.m_normal, castResult.m_hitPoint, castResult.m_fraction);
            result_.addSingleResult(localConvexResult, true);
        }
        return true;
    }

    btTransform from_;
    btTransform to_;
    btCollisionWorld::ConvexResultCallback& result_;
    btScalar allowedPenetration_;
    const btConvexShape& castShape_;
    double bound_;
};

// Whether some triangle of a heightfield comes within `reach` of a point (both in its frame).
class NearTriangle : public btTriangleCallback {
public:
    NearTriangle(const btVector3& point, double reach) : point_(point), reach2_(reach * reach) {
        const btScalar grow = static_cast<btScalar>(reach) + btScalar(0.001);
        min_ = point - btVector3(grow, grow, grow);
        max_ = point + btVector3(grow, grow, grow);
    }
    void processTriangle(btVector3* triangle, int, int) override {
        if (found || OutsideBox(triangle, min_, max_))
            return;
        if (SegmentTriangleWithin(point_, point_, triangle[0], triangle[1], triangle[2], reach2_))
            found = true;
    }
    bool found = false;

    // The box outside which every triangle is dropped.
    const btVector3& Min() const { return min_; }
    const btVector3& Max() const { return max_; }

private:
    btVector3 point_;
    double reach2_;
    btVector3 min_;
    btVector3 max_;
};

// The simulation's broadphase walk of a contact test, each object through the simulation's own
// pair test.
class ContactWalk : public btBroadphaseAabbCallback {
public:
    ContactWalk(btCollisionWorld& world, btCollisionObject& probe,
                btCollisionWorld::ContactResultCallback& result, double farthest)
        : world_(world),
          probe_(probe),
          result_(result),
          bound_(BoundingRadius(*static_cast<const btConvexShape*>(probe.getCollisionShape()))),
          farthest_(farthest) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &probe_ || !result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        if (object->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE &&
            OutOfReach(*object))
            return true;
        world_.contactPairTest(&probe_, object, result_);
        return true;
    }

private:
    // No triangle of the heightfield comes near enough to the probe for a contact point at or
    // below `farthest_`.
    bool OutOfReach(const btCollisionObject& field) const {
        const auto* shape = static_cast<const btConcaveShape*>(field.getCollisionShape());
        const double reach = bound_ + shape->getMargin() + std::max(farthest_, 0.0) + SKIP_SLACK;
        const btVector3 center =
            field.getWorldTransform().invXform(probe_.getWorldTransform().getOrigin());
        const btScalar grow = static_cast<btScalar>(reach) + btScalar(0.001);
        const btVector3 extent(grow, grow, grow);
        NearTriangle near(center, reach);
        // The test drops every triangle wholly outside its box first thing.
        ProcessTrianglesClipped(shape, &near, center - extent, center + extent, near.Min(),
                                near.Max());
        return !near.found;
    }

    btCollisionWorld& world_;
    btCollisionObject& probe_;
    btCollisionWorld::ContactResultCallback& result_;
    double bound_;
    double farthest_;
};

// btCollisionWorld::rayTestSingleInternal's result bridge for a concave shape (a local class
// there): each triangle hit, its normal turned into the world, to the result callback.
struct BridgeTriangleRaycastCallback : public btTriangleRaycastCallback {
    btCollisionWorld::RayResultCallback* m_resultCallback;
    const btCollisionObject* m_collisionObject;
    const btConcaveShape* m_triangleMesh;
    btTransform m_colObjWorldTransform;

    BridgeTriangleRaycastCallback(const btVector3& from, const btVector3& to,
                                  btCollisionWorld::RayResultCallback* resultCallback,
                                  const btCollisionObject* collisionObject,
                                  const btConcaveShape* triangleMesh,
                                  const btTransform& colObjWorldTransform)
        : btTriangleRaycastCallback(from, to, resultCallback->m_flags),
          m_resultCallback(resultCallback),
          m_collisionObject(collisionObject),
          m_triangleMesh(triangleMesh),
          m_colObjWorldTransform(colObjWorldTransform) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        btVector3 hitNormalWorld = m_colObjWorldTransform.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(m_collisionObject, &shapeInfo, hitNormalWorld,
                                                   hitFraction);
        bool normalInWorldSpace = true;
        return m_resultCallback->addSingleResult(rayResult, normalInWorldSpace);
    }
};

// The heightfield branch of btCollisionWorld::rayTestSingleInternal for the world's
// HeightfieldShape, its walk through HeightfieldShape::PerformRaycast.
void RayTestHeightfield(const btTransform& rayFromTrans, const btTransform& rayToTrans,
                        const btCollisionObject& object, const HeightfieldShape& heightField,
                        btCollisionWorld::RayResultCallback& resultCallback) {
    const btTransform& colObjWorldTransform = object.getWorldTransform();
    btTransform worldTocollisionObject = colObjWorldTransform.inverse();
    btVector3 rayFromLocal = worldTocollisionObject * rayFromTrans.getOrigin();
    btVector3 rayToLocal = worldTocollisionObject * rayToTrans.getOrigin();
    BridgeTriangleRaycastCallback rcb(rayFromLocal, rayToLocal, &resultCallback, &object,
                                      &heightField, colObjWorldTransform);
    rcb.m_hitFraction = resultCallback.m_closestHitFraction;
    heightField.PerformRaycast(&rcb, rayFromLocal, rayToLocal);
}

// btCollisionWorld::rayTest's broadphase callback (btSingleRayCallback): each object whose
// bounds the ray crosses, through rayTestSingle, until a hit at the very start.
class RayWalk : public btBroadphaseRayCallback {
public:
    RayWalk(btCollisionWorld& world, const btVector3& rayFromWorld, const btVector3& rayToWorld,
            btCollisionWorld::RayResultCallback& result)
        : world_(world), result_(result) {
        rayFromTrans_.setIdentity();
        rayFromTrans_.setOrigin(rayFromWorld);
        rayToTrans_.setIdentity();
        rayToTrans_.setOrigin(rayToWorld);
        btVector3 rayDir = (rayToWorld - rayFromWorld);
        rayDir.normalize();
        // A zero component becomes a large inverse instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] =
                rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0;
        m_lambda_max = rayDir.dot(rayToWorld - rayFromWorld);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0.f))
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE &&
            (result_.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) == 0) {
            if (const auto* field = AsHeightfieldShape(shape)) {
                RayTestHeightfield(rayFromTrans_, rayToTrans_, *object, *field, result_);
                return true;
            }
        }
        world_.rayTestSingle(rayFromTrans_, rayToTrans_, object, shape, object->getWorldTransform(),
                             result_);
        return true;
    }

private:
    btCollisionWorld& world_;
    btCollisionWorld::RayResultCallback& result_;
    btTransform rayFromTrans_;
    btTransform rayToTrans_;
};

}  // namespace

double SegmentTriangleDistanceSquared(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                      const btVector3& b, const btVector3& c) {
    double best = 0.0;
    SegmentTriangleCandidates(p0, p1, a, b, c, [&best](double d2) {
        best = d2;
        return false;
    });
    return best;
}

bool SegmentTriangleWithin(const btVector3& p0, const btVector3& p1, const btVector3& a,
                           const btVector3& b, const btVector3& c, double reach2) {
    bool within = false;
    SegmentTriangleCandidates(p0, p1, a, b, c, [&within, reach2](double d2) {
        within = d2 <= reach2;
        return within;
    });
    return within;
}

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                 btScalar allowedPenetration, NearbyLeaves* nearby) {
    // Bounds that hold the shape in any orientation it turns through (the simulation's own
    // computation; a pure translation turns through none).
    btVector3 castShapeAabbMin, castShapeAabbMax;
    {
        btVector3 linVel, angVel;
        UnitTimeVelocity(from, to, linVel, angVel);
        btVector3 zeroLinVel;
        zeroLinVel.setValue(0, 0, 0);
        btTransform R;
        R.setIdentity();
        R.setRotation(from.getRotation());
        shape.calculateTemporalAabb(R, zeroLinVel, angVel, 1.0f, castShapeAabbMin,
                                    castShapeAabbMax);
    }
    SweepWalk walk(shape, from, to, result, allowedPenetration);
    if (nearby != nullptr)
        nearby->RayTest(static_cast<btDbvtBroadphase&>(*world.getBroadphase()), from.getOrigin(),
                        to.getOrigin(), walk, castShapeAabbMin, castShapeAabbMax);
    else
        world.getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), walk, castShapeAabbMin,
                                       castShapeAabbMax);
}

void ContactTest(btCollisionWorld& world, btCollisionObject& probe,
                 btCollisionWorld::ContactResultCallback& result, btScalar farthest,
                 NearbyLeaves* nearby) {
    const btCollisionShape* shape = probe.getCollisionShape();
    if (!shape->isConvex() || BoundingRadius(*static_cast<const btConvexShape*>(shape)) < 0.0) {
        world.contactTest(&probe, result);
        return;
    }
    btVector3 aabbMin, aabbMax;
    shape->getAabb(probe.getWorldTransform(), aabbMin, aabbMax);
    ContactWalk walk(world, probe, result, farthest);
    if (nearby != nullptr)
        nearby->AabbTest(static_cast<btDbvtBroadphase&>(*world.getBroadphase()), aabbMin, aabbMax,
                         walk);
    else
        world.getBroadphase()->aabbTest(aabbMin, aabbMax, walk);
}

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result, NearbyLeaves* nearby) {
    if (nearby == nullptr) {
        world.rayTest(from, to, result);
        return;
    }
    RayWalk walk(world, from, to, result);
    nearby->RayTest(static_cast<btDbvtBroadphase&>(*world.getBroadphase()), from, to, walk,
                    btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace engine::detail
