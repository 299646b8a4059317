#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/bullet/ConvexSweep.h"
#include "engine/physics/bullet/PhysicsWorld.h"

// Ray, sweep and overlap queries.
namespace engine::detail {

namespace {

// Overlap deeper than this (m) at the start of a sweep means the shape starts inside.
constexpr float START_OVERLAP_DEPTH = 0.001f;

// Where the simulation has the collider's shape now (cheaper than walking the transforms).
btTransform SimulatedShapeTransform(const PhysicsWorld& world, const ColliderState& c) {
    if (c.object)
        return c.object->getWorldTransform();
    if (c.body != nullptr) {
        const btTransform& body = c.body->rigid->getWorldTransform();
        if (c.body->activeShape != c.body->compound.get())
            return body;
        if (c.childIndex >= 0 && c.childIndex < c.body->compound->getNumChildShapes())
            return body * c.body->compound->getChildTransform(c.childIndex);
    }
    return world.ShapeWorldTransform(c);
}

// The collider a ray or sweep hit on this object belongs to. An object whose shape is a collider's
// own (a static or trigger collider, or a body of one collider at its centre of mass) leads to it
// through the shape, which the narrow phase just read; a compound body through its children.
// The same collider as ResolveCollider(&object, nullptr, index) finds.
ColliderState* HitCollider(const btCollisionObject& object, int index) {
    auto* c = static_cast<ColliderState*>(object.getCollisionShape()->getUserPointer());
    if (c == nullptr)
        c = PhysicsWorld::ResolveCollider(&object, nullptr, index);
    assert(c == PhysicsWorld::ResolveCollider(&object, nullptr, index));
    return c;
}

// `object` is the one the query hit: when its shape is the collider's own, its transform is
// the collider's (what SimulatedShapeTransform finds, without reading the body's record).
bool ContainsPoint(const PhysicsWorld& world, const ColliderState& c,
                   const btCollisionObject& object, const btVector3& p) {
    const btTransform t = object.getCollisionShape() == c.shape.get()
                              ? object.getWorldTransform()
                              : SimulatedShapeTransform(world, c);
    const btVector3 local = t.invXform(p);
    switch (c.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h =
                static_cast<const btBoxShape*>(c.shape.get())->getHalfExtentsWithMargin();
            return std::fabs(local.x()) < h.x() && std::fabs(local.y()) < h.y() &&
                   std::fabs(local.z()) < h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(c.shape.get())->getRadius();
            return local.length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(c.shape.get());
            const int axis = cap->getUpAxis();
            btVector3 q = local;
            q[axis] = std::clamp(local[axis], -cap->getHalfHeight(), cap->getHalfHeight());
            return (local - q).length2() < cap->getRadius() * cap->getRadius();
        }
        default:
            return false;
    }
}

void FillHit(RaycastHit& hit, ColliderState& c, const Vector3& point, const Vector3& normal,
             float distance, int triangle) {
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    hit.triangleIndex = c.concave ? triangle : -1;
    hit.textureCoord = {};
    if (c.terrain)
        hit.textureCoord = static_cast<const TerrainCollider*>(c.collider)->TextureCoordAt(point);
    hit.collider.Reset(c.collider);
}

// The common case of QueryAccepts, read from the object alone (no other memory touched): a body
// with a solid collider whose layer (as of the last sync) the mask wants. False only means "ask
// QueryAccepts".
inline bool FastAccepts(const btCollisionObject& object, std::uint32_t mask) {
    const int layer = object.getUserIndex();
    return layer >= 0 && ((mask >> layer) & 1u);
}

// The collider a query result belongs to, when the query's layer mask and trigger rule take it;
// null otherwise. The filter of overlap contacts (rays and sweeps find theirs by HitCollider).
ColliderState* Accepted(const btCollisionObject* object, const btCollisionShape* shape, int index,
                        std::uint32_t mask, bool triggers) {
    ColliderState* c = PhysicsWorld::ResolveCollider(object, shape, index);
    return c != nullptr && PhysicsWorld::ColliderAccepts(*c, mask, triggers) ? c : nullptr;
}

// "All hits" mode: one hit per collider, the nearest (a compound or a mesh reports several).
void KeepNearestPerCollider(std::vector<RaycastHit>& all, ColliderState& c, const Vector3& point,
                            const Vector3& normal, float distance, int triangle) {
    for (RaycastHit& h : all) {
        if (h.collider.Get() == c.collider) {
            if (distance < h.distance)
                FillHit(h, c, point, normal, distance, triangle);
            return;
        }
    }
    all.emplace_back();
    FillHit(all.back(), c, point, normal, distance, triangle);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    std::uint32_t mask;
    bool triggers;
    const BodyState* ignore;
    btVector3 from, to;
    Vector3 dir;
    float length;
    // Nearest mode.
    ColliderState* best = nullptr;
    btVector3 bestNormal;
    int bestTriangle = -1;
    // All mode.
    std::vector<RaycastHit>* all = nullptr;

    const btCollisionObject* ignoreObject = nullptr;  // the ignored body's object

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (FastAccepts(*object, mask) && object != ignoreObject)
            return true;
        return world->QueryAccepts(object, mask, triggers, ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Nearest mode: a hit no nearer than the one kept changes nothing.
        if (all == nullptr && best != nullptr && r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = HitCollider(*r.m_collisionObject, index);
        if (c == nullptr || !PhysicsWorld::ColliderAccepts(*c, mask, triggers) ||
            (ignore != nullptr && c->body == ignore))
            return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (c->concave) {
            // One-sided: the terrain faces up; a mesh faces where its winding says.
            if (c->terrain && normal.y() < 0)
                normal = -normal;
            if (normal.dot(ToBt(dir)) > 0)
                return m_closestHitFraction;
        } else if (ContainsPoint(*world, *c, *r.m_collisionObject, from)) {
            return m_closestHitFraction;  // starts inside: passes out through it
        }
        if (all != nullptr) {
            KeepNearestPerCollider(*all, *c, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(normal),
                                   r.m_hitFraction * length, index);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction && best != nullptr)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        bestNormal = normal;
        bestTriangle = index;
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    std::uint32_t mask;
    bool triggers;
    const std::vector<ColliderState*>* skip;
    Vector3 dir;
    float length;
    ColliderState* best = nullptr;
    Vector3 bestPoint, bestNormal;
    int bestTriangle = -1;
    std::vector<RaycastHit>* all = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return FastAccepts(*object, mask) || world->QueryAccepts(object, mask, triggers, nullptr);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // Nearest mode: a hit no nearer than the one kept changes nothing.
        if (all == nullptr && best != nullptr && r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = HitCollider(*r.m_hitCollisionObject, index);
        if (c == nullptr || !PhysicsWorld::ColliderAccepts(*c, mask, triggers) ||
            std::find(skip->begin(), skip->end(), c) != skip->end())
            return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vector3 normal = FromBt(n);
        if (Vector3::Dot(normal, dir) > 0)
            normal = -normal;  // facing the cast
        const float distance = r.m_hitFraction * length;
        if (all != nullptr) {
            KeepNearestPerCollider(*all, *c, FromBt(r.m_hitPointLocal), normal, distance, index);
            return m_closestHitFraction;
        }
        if (best != nullptr && r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = c;
        bestPoint = FromBt(r.m_hitPointLocal);
        bestNormal = normal;
        bestTriangle = index;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool triggers;
    float maxDistance;
    std::vector<ColliderState*>* found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return FastAccepts(*object, mask) || world->QueryAccepts(object, mask, triggers, nullptr);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        const int index = firstIsProbe ? i1 : i0;
        if (cp.getDistance() > maxDistance)
            return 0;
        ColliderState* c = Accepted(other->getCollisionObject(), other->getCollisionShape(), index,
                                    mask, triggers);
        if (c == nullptr)
            return 0;
        if (std::find(found->begin(), found->end(), c) == found->end())
            found->push_back(c);
        return 0;
    }
};

bool HitLess(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}

}  // namespace

bool PhysicsWorld::ColliderAccepts(const ColliderState& c, std::uint32_t mask, bool hitTriggers) {
    if (c.removed || (c.trigger && !hitTriggers))
        return false;
    const int layer = c.sceneObject->Layer();
    return (mask >> layer) & 1u;
}

bool PhysicsWorld::QueryAccepts(const btCollisionObject* object, std::uint32_t mask,
                                bool hitTriggers, const BodyState* ignoreBody) const {
    const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (owner == nullptr)
        return false;
    if (owner->kind == ObjectOwner::Kind::Body) {
        // A body is worth the narrow phase only when one of its colliders can be hit: a cast
        // that starts inside a character's own capsule (its ground probes, on another layer)
        // would otherwise run a penetration solve against it on every query.
        const BodyState& body = *owner->body;
        if (&body == ignoreBody || body.solids.empty())
            return false;
        // The common case first: the body's own layer (as of the last sync) is wanted. Each hit
        // is still filtered by its collider's layer.
        if ((mask >> body.layer) & 1u)
            return true;
        for (const ColliderState* c : body.solids)
            if (ColliderAccepts(*c, mask, hitTriggers))
                return true;
        return false;
    }
    const ColliderState& c = *owner->collider;
    if (ignoreBody != nullptr && c.body == ignoreBody)
        return false;
    return ColliderAccepts(c, mask, hitTriggers);
}

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction rule) const {
    switch (rule) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return World::HasCurrent() &&
           World::Current().Scenes().ActiveScene().Settings().queriesHitTriggers;
}

bool PhysicsWorld::RayNearest(const Vector3& from, const Vector3& dir, float maxDistance,
                              std::uint32_t mask, bool hitTriggers, RaycastHit* hit,
                              const BodyState* ignoreBody) {
    Flush();
    RayCallback cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.ignore = ignoreBody;
    cb.ignoreObject = ignoreBody != nullptr ? ignoreBody->rigid.get() : nullptr;
    cb.from = ToBt(from);
    cb.to = ToBt(from + dir * maxDistance);
    cb.dir = dir;
    cb.length = maxDistance;
    cb.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    RayTest(*dynamics_, cb.from, cb.to, cb, &nearby_);
    if (cb.best == nullptr)
        return false;
    if (hit != nullptr) {
        const float distance = cb.m_closestHitFraction * maxDistance;
        FillHit(*hit, *cb.best, FromBt(cb.from.lerp(cb.to, cb.m_closestHitFraction)),
                FromBt(cb.bestNormal), distance, cb.bestTriangle);
    }
    return true;
}

int PhysicsWorld::RayAll(const Vector3& from, const Vector3& dir, float maxDistance,
                         std::uint32_t mask, bool hitTriggers, std::vector<RaycastHit>& hits) {
    Flush();
    hits.clear();
    RayCallback cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.ignore = nullptr;
    cb.from = ToBt(from);
    cb.to = ToBt(from + dir * maxDistance);
    cb.dir = dir;
    cb.length = maxDistance;
    cb.all = &hits;
    cb.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    RayTest(*dynamics_, cb.from, cb.to, cb, &nearby_);
    std::sort(hits.begin(), hits.end(), HitLess);
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::RayAgainst(const ColliderState& c, const Vector3& from, const Vector3& dir,
                              float maxDistance, RaycastHit& hit) {
    Flush();
    const Vector3 unit = dir.Normalized();
    if (unit == Vector3::zero || !(maxDistance > 0) || !IsFinite(from))
        return false;
    maxDistance = std::min(maxDistance, Physics::MAX_QUERY_DISTANCE);
    RayCallback cb;
    cb.world = this;
    cb.mask = Physics::ALL_LAYERS;
    cb.triggers = true;
    cb.ignore = nullptr;
    cb.from = ToBt(from);
    cb.to = ToBt(from + unit * maxDistance);
    cb.dir = unit;
    cb.length = maxDistance;
    cb.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    const btCollisionObject* object =
        c.object ? c.object.get()
        : c.body ? static_cast<const btCollisionObject*>(c.body->rigid.get())
                 : nullptr;
    if (object == nullptr)
        return false;
    btTransform fromT(btQuaternion::getIdentity(), cb.from);
    btTransform toT(btQuaternion::getIdentity(), cb.to);
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object),
                                    object->getCollisionShape(), object->getWorldTransform(), cb);
    if (cb.best != &c)
        return false;
    FillHit(hit, *cb.best, FromBt(cb.from.lerp(cb.to, cb.m_closestHitFraction)),
            FromBt(cb.bestNormal), cb.m_closestHitFraction * maxDistance, cb.bestTriangle);
    return true;
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& start, const Vector3& dir,
                         float maxDistance, std::uint32_t mask, bool hitTriggers,
                         RaycastHit* nearest, std::vector<RaycastHit>* all,
                         const Vector3& reportedStart) {
    Flush();
    // Colliders the shape already overlaps at the start.
    overlapScratch_.clear();
    {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
        probe.setWorldTransform(start);
        OverlapCallback cb;
        cb.world = this;
        cb.probe = &probe;
        cb.mask = mask;
        cb.triggers = hitTriggers;
        cb.maxDistance = -START_OVERLAP_DEPTH;
        cb.found = &overlapScratch_;
        ContactTest(*dynamics_, probe, cb, cb.maxDistance, &nearby_);
    }
    if (all != nullptr) {
        all->clear();
        for (ColliderState* c : overlapScratch_) {
            all->emplace_back();
            FillHit(all->back(), *c, reportedStart, -dir, 0.0f, -1);
        }
    }
    if (maxDistance <= 0.0f)
        return all != nullptr && !all->empty();
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(dir * maxDistance));
    SweepCallback cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.skip = &overlapScratch_;
    cb.dir = dir;
    cb.length = maxDistance;
    cb.all = all;
    // The simulation's sweep, hit for hit, minus the heightfield triangles out of reach.
    ConvexSweep(*dynamics_, shape, start, end, cb, 0.0f, &nearby_);
    if (all != nullptr) {
        std::sort(all->begin(), all->end(), HitLess);
        return !all->empty();
    }
    if (cb.best == nullptr)
        return false;
    FillHit(*nearest, *cb.best, cb.bestPoint, cb.bestNormal, cb.m_closestHitFraction * maxDistance,
            cb.bestTriangle);
    return true;
}

int PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose,
                          std::uint32_t mask, bool hitTriggers, std::vector<Collider*>& results) {
    Flush();
    overlapScratch_.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.maxDistance = 0.0f;
    cb.found = &overlapScratch_;
    ContactTest(*dynamics_, probe, cb, cb.maxDistance, &nearby_);
    results.clear();
    for (ColliderState* c : overlapScratch_)
        results.push_back(c->collider);
    return static_cast<int>(results.size());
}

}  // namespace engine::detail
