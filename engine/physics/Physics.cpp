/*
 * Checks and normalises the arguments of scene queries, then hands them to the current physics
 * world. Casts share one path: clear the output, validate, turn the direction into a unit vector
 * with a capped length, build a Bullet shape if one is needed, and call the world's ray or sweep.
 * Overlaps do the same without a direction. Bad input is logged and finds nothing. Gravity,
 * trigger and layer settings are read from and written to the active scene, so they follow
 * whichever scene is active at the call.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

using detail::CurrentWorld;
using detail::IsFinite;
using detail::ToBt;

namespace {

// Cuts the length to the supported range; false when the query cannot find anything.
bool PrepareCast(const char* what, const Vector3& origin, const Vector3& direction,
                 float& maxDistance, Vector3& unit) {
    // Infinity is allowed for the distance, since the cap below makes it finite; NaN is refused
    // because it would slip through the comparisons that follow.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        DebugLog::Error(std::string("Physics.") + what + ": non-finite argument; nothing is hit");
        return false;
    }
    unit = direction.Normalized();
    // A zero direction or negative distance is an ordinary miss and is not logged. A distance of
    // exactly 0 still goes on to the world.
    if (unit == Vector3::zero || maxDistance < 0.0f)
        return false;
    // Writes to the caller's own by-value parameter, so the query that follows uses the capped
    // length.
    maxDistance = std::min(maxDistance, Physics::MAX_QUERY_DISTANCE);
    return true;
}

bool FinitePoint(const char* what, const Vector3& point) {
    if (!IsFinite(point)) {
        DebugLog::Error(std::string("Physics.") + what + ": non-finite argument; nothing is hit");
        return false;
    }
    return true;
}

// Zero is accepted here; the callers raise it to a tiny positive radius when they build the shape.
bool ValidRadius(const char* what, float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        DebugLog::Error(std::string("Physics.") + what + ": radius must be finite and >= 0");
        return false;
    }
    return true;
}

SceneSettings& ActiveSettings() {
    return World::Current().Scenes().ActiveScene().Settings();
}

// A capsule shape whose end spheres sit on point1 and point2, posed between them.
struct CapsuleBetween {
    // Lives inside this struct because the sweep takes the shape by reference; the object must
    // stay alive until the sweep returns.
    btCapsuleShape shape;
    btTransform pose;
    // Bullet's capsule height is the distance between the sphere centres, without the caps. Points
    // (0, 0.5, 0) and (0, 1.5, 0) with radius 0.5 give height 1, centre (0, 1, 0) and a total
    // length of 2.
    CapsuleBetween(const Vector3& p1, const Vector3& p2, float radius)
        : shape(std::max(radius, 1e-4f), (p2 - p1).Magnitude()) {
        const Vector3 axis = p2 - p1;
        // Bullet's capsule stands along Y, so it is turned from up to the axis. Points closer than
        // about 1e-6 give no usable direction, and the shape is then practically a sphere, for
        // which any rotation will do.
        const Quaternion q = axis.SqrMagnitude() > 1e-12f
                                 ? Quaternion::FromToRotation(Vector3::up, axis)
                                 : Quaternion::identity;
        pose = btTransform(ToBt(q), ToBt((p1 + p2) * 0.5f));
    }
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before validation, so a refused query does not leave the caller with an earlier hit.
    hit = RaycastHit{};
    Vector3 unit;
    if (!PrepareCast("Raycast", origin, direction, maxDistance, unit))
        return false;
    auto& world = CurrentWorld();
    return world.RayNearest(origin, unit, maxDistance, layerMask, world.HitTriggers(triggers),
                            &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    if (!PrepareCast("Raycast", origin, direction, maxDistance, unit))
        return false;
    auto& world = CurrentWorld();
    // The null output asks for the yes or no answer alone, without hit details.
    return world.RayNearest(origin, unit, maxDistance, layerMask, world.HitTriggers(triggers),
                            nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                        std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    Vector3 unit;
    if (!PrepareCast("RaycastAll", ray.origin, ray.direction, maxDistance, unit))
        return 0;
    auto& world = CurrentWorld();
    return world.RayAll(ray.origin, unit, maxDistance, layerMask, world.HitTriggers(triggers),
                        hits);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The raw difference serves as direction and its length as the limit: from (0, 0, 0) to (0, 0,
    // 5) casts along (0, 0, 1) for 5. Equal end points give a zero direction and so no hit, and
    // errors are logged under the name Raycast.
    return Raycast(start, end - start, hit, (end - start).Magnitude(), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, (end - start).Magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    Vector3 unit;
    if (!PrepareCast("SphereCast", origin, direction, maxDistance, unit) ||
        !ValidRadius("SphereCast", radius))
        return false;
    auto& world = CurrentWorld();
    // A radius of 0 becomes 0.0001, which keeps the shape from collapsing to a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform start(btQuaternion::getIdentity(), ToBt(origin));
    // Sweep takes two outputs: a single hit is filled here and the list is null, while the All
    // variants pass them the other way round.
    return world.Sweep(sphere, start, unit, maxDistance, layerMask, world.HitTriggers(triggers),
                       &hit, nullptr, origin);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& hits,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    hits.clear();
    Vector3 unit;
    if (!PrepareCast("SphereCastAll", ray.origin, ray.direction, maxDistance, unit) ||
        !ValidRadius("SphereCastAll", radius))
        return 0;
    auto& world = CurrentWorld();
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform start(btQuaternion::getIdentity(), ToBt(ray.origin));
    world.Sweep(sphere, start, unit, maxDistance, layerMask, world.HitTriggers(triggers), nullptr,
                &hits, ray.origin);
    // The count is taken from the list, which was cleared on entry, so it covers this sweep alone.
    return static_cast<int>(hits.size());
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    Vector3 unit;
    // PrepareCast sees point1 as the origin, so point2 needs its own check before it reaches the
    // capsule's length and pose.
    if (!FinitePoint("CapsuleCast", point2) ||
        !PrepareCast("CapsuleCast", point1, direction, maxDistance, unit) ||
        !ValidRadius("CapsuleCast", radius))
        return false;
    auto& world = CurrentWorld();
    CapsuleBetween capsule(point1, point2, radius);
    // The pose sits midway between the points, but the origin handed over is point1, the caller's
    // own reference point.
    return world.Sweep(capsule.shape, capsule.pose, unit, maxDistance, layerMask,
                       world.HitTriggers(triggers), &hit, nullptr, point1);
}

int Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, std::vector<RaycastHit>& hits,
                            float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    hits.clear();
    Vector3 unit;
    if (!FinitePoint("CapsuleCastAll", point2) ||
        !PrepareCast("CapsuleCastAll", point1, direction, maxDistance, unit) ||
        !ValidRadius("CapsuleCastAll", radius))
        return 0;
    auto& world = CurrentWorld();
    CapsuleBetween capsule(point1, point2, radius);
    world.Sweep(capsule.shape, capsule.pose, unit, maxDistance, layerMask,
                world.HitTriggers(triggers), nullptr, &hits, point1);
    return static_cast<int>(hits.size());
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Emptied before the checks, so a refused query returns 0 with an empty list.
    results.clear();
    if (!IsFinite(center)) {
        DebugLog::Error("Physics.OverlapSphere: non-finite centre; nothing is found");
        return 0;
    }
    if (!ValidRadius("OverlapSphere", radius))
        return 0;
    auto& world = CurrentWorld();
    btSphereShape sphere(std::max(radius, 1e-4f));
    return world.Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                         world.HitTriggers(triggers), results);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                        std::vector<Collider*>& results, const Quaternion& orientation,
                        std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation)) {
        DebugLog::Error("Physics.OverlapBox: non-finite argument; nothing is found");
        return 0;
    }
    auto& world = CurrentWorld();
    // The sign of a half extent is dropped and flat sides get a little thickness: (-0.5, 0, 2)
    // becomes (0.5, 0.0001, 2).
    const Vector3 h{std::max(std::fabs(halfExtents.x), 1e-4f),
                    std::max(std::fabs(halfExtents.y), 1e-4f),
                    std::max(std::fabs(halfExtents.z), 1e-4f)};
    btBoxShape box(ToBt(h));
    // Bullet counts a box's margin inside its half extents; with none, the core box has exactly
    // the size asked for, even on very thin sides.
    box.setMargin(0.0f);
    return world.Overlap(box, btTransform(ToBt(orientation.Normalized()), ToBt(center)), layerMask,
                         world.HitTriggers(triggers), results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    // Keeps its capacity between calls, so repeated checks need not allocate, and each thread has
    // its own. OverlapSphere clears it first, so pointers from an earlier call are not counted.
    thread_local std::vector<Collider*> scratch;
    return OverlapSphere(center, radius, scratch, layerMask, triggers) > 0;
}

Vector3 Physics::Gravity() {
    return ActiveSettings().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        DebugLog::Error("Physics.SetGravity: non-finite gravity rejected");
        return;
    }
    // Changes the active scene's settings alone; after a switch of active scene, Gravity() reads
    // that scene's value.
    ActiveSettings().gravity = gravity;
}

bool Physics::QueriesHitTriggers() {
    return ActiveSettings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    ActiveSettings().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Layers are bit positions in a 32-bit mask, hence 0 to 31.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        DebugLog::Error("Physics.IgnoreLayerCollision: layers must lie in 0..31");
        return;
    }
    // The settings store whether layers collide, the opposite of the question asked here, so
    // ignore = true is stored as false; GetIgnoreLayerCollision flips it back.
    ActiveSettings().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !ActiveSettings().LayersCollide(layerA, layerB);
}

}  // namespace engine
