// Swept motion: a body that moves further in one step than half its thinnest collider could pass
// through a thin surface between two discrete contact checks (a capsule falling at 60 m/s moves
// 1.2 m per 0.02 s step). After the step, such a body's motion is swept with its own shapes (and
// its wheels' suspension rays) against static geometry; it is stopped just short of the first
// surface met, and the part of its velocity that goes into that surface is removed. The next
// step's contacts then take over, and report the impact at the speed the body arrived with. Bodies
// that move less than that cost one length check.
#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelGroundHit.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

namespace {

// What is left between the stopped body and the surface (m): inside the contact threshold, so
// the next step's contacts see the surface, and outside it enough that no push-out is needed.
constexpr float SWEEP_GAP = 0.01f;
// Steps after a stop during which contacts report the speed the body arrived with.
constexpr int SWEPT_IMPACT_STEPS = 5;

// How far (m) a step may move into a surface it meets before the sweep stops it: contacts
// resolve that much by themselves.
constexpr float ALLOWED_PENETRATION = 0.04f;

// Static and kinematic solids the body may collide with, whose surface faces the motion.
struct SweptMotionCallback : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld* world = nullptr;
    btRigidBody* self = nullptr;
    btVector3 motion;

    SweptMotionCallback() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == self || !other->hasContactResponse() || !other->isStaticOrKinematicObject())
            return false;
        const auto* owner = static_cast<const ObjectOwner*>(other->getUserPointer());
        if (owner == nullptr)
            return false;
        if (owner->kind == ObjectOwner::Kind::Collider &&
            (owner->collider == nullptr || owner->collider->trigger))
            return false;
        return world->PairAllowed(self, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Leaving, or sliding along (a body resting on the ground moves a little into it each
        // step under gravity): not a surface to stop at.
        if (normal.dot(motion) >= -ALLOWED_PENETRATION)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

float PhysicsWorld::SweepFraction(BodyState& body, const btVector3& motion, btVector3& normal) {
    btRigidBody& r = *body.rigid;
    float fraction = 1.0f;
    SweptMotionCallback cb;
    cb.world = this;
    cb.self = &r;
    cb.motion = motion;
    if (r.getBroadphaseHandle() != nullptr) {
        cb.m_collisionFilterGroup = r.getBroadphaseHandle()->m_collisionFilterGroup;
        cb.m_collisionFilterMask = r.getBroadphaseHandle()->m_collisionFilterMask;
    }
    const btTransform& from = body.preStepTransform;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    auto sweep = [&](const btCollisionShape* shape, const btTransform& local) {
        if (shape == nullptr || !shape->isConvex())
            return;
        cb.m_closestHitFraction = 1.0f;
        cb.m_hitCollisionObject = nullptr;
        dynamics_->convexSweepTest(static_cast<const btConvexShape*>(shape), from * local,
                                   to * local, cb, 0.0f);
        if (cb.hasHit() && cb.m_closestHitFraction < fraction) {
            fraction = cb.m_closestHitFraction;
            normal = cb.m_hitNormalWorld;
        }
    };
    const btCollisionShape* shape = body.activeShape;
    if (shape == body.compound.get()) {
        const btCompoundShape& compound = *body.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            sweep(compound.getChildShape(i), compound.getChildTransform(i));
    } else {
        sweep(shape, btTransform::getIdentity());
    }

    // A wheel in the air: its suspension ray's end must not skip past the ground either, or the
    // ray of the next step starts below it.
    const btTransform inverseFrom = from.inverse();
    for (WheelState* w : body.wheels) {
        if (w->grounded || !w->wheel->IsActiveAndEnabled())
            continue;
        const btVector3 start = ToBt(w->lowest);
        const btVector3 end = to * (inverseFrom * start);
        const btVector3 d = end - start;
        const float distance = d.length();
        if (!(distance > 0.0f))
            continue;
        RaycastHit hit;
        const std::uint32_t mask = LayerRow(body.layer) & Physics::DEFAULT_RAYCAST_LAYERS;
        if (RayNearest(w->lowest, FromBt(d / distance), distance, mask, false, &hit, &body) &&
            hit.distance >= 0.0f &&
            RefineGroundHit(w->lowest, FromBt(d / distance), distance, hit)) {
            const float f = hit.distance / distance;
            // Only ground the wheel could stand on stops it: the end of a ray is no solid, and
            // met on the end face of a ramp or a wall (the hull meets those) it would stop a
            // flying bike dead in the air.
            const Vector3 wheelUp = (w->origin - w->lowest).Normalized();
            if (f < fraction && ToBt(hit.normal).dot(d) < -ALLOWED_PENETRATION &&
                Vector3::Dot(hit.normal, wheelUp) > 0.5f) {
                fraction = f;
                normal = ToBt(hit.normal);
            }
        }
    }
    return fraction;
}

void PhysicsWorld::ClampFastMotion() {
    for (BodyState* b : bodies_) {
        if (b->kinematic || !b->inWorld)
            continue;
        btRigidBody& r = *b->rigid;
        if (!r.isActive())
            continue;
        float threshold = b->sweepThreshold;
        for (WheelState* w : b->wheels) {
            const float half = 0.5f * w->wheel->Radius();
            if (half > 0.0f && (threshold == 0.0f || half < threshold))
                threshold = half;
        }
        const btVector3 motion =
            r.getWorldTransform().getOrigin() - b->preStepTransform.getOrigin();
        if (!(threshold > 0.0f) || !Finite(motion) || motion.length2() <= threshold * threshold)
            continue;  // slow, or left finite space (the pose sync reports that)
        btVector3 normal(0, 1, 0);
        const float fraction = SweepFraction(*b, motion, normal);
        if (!(fraction < 1.0f))
            continue;
        const float length = motion.length();
        const float f = std::max(0.0f, fraction - SWEEP_GAP / length);
        const btQuaternion rotation =
            b->preStepTransform.getRotation().slerp(r.getWorldTransform().getRotation(), f);
        r.setCenterOfMassTransform(
            btTransform(rotation, b->preStepTransform.getOrigin() + motion * f));
        btVector3 v = r.getLinearVelocity();
        const float into = v.dot(normal);
        b->sweptVelocity = FromBt(v);
        b->sweptSteps = SWEPT_IMPACT_STEPS;
        if (into < 0.0f)
            v -= normal * into;
        r.setLinearVelocity(v);
        dynamics_->updateSingleAabb(&r);
    }
}

}  // namespace engine::detail
