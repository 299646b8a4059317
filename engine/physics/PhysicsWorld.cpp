/*
 * Mirrors the engine's rigid bodies, colliders, wheels and joints into a Bullet dynamics world and
 * carries poses both ways. Many component changes just set flags and enter queues; Flush works
 * these off in a fixed order, from new bodies to joints. Step applies scene settings, flushes,
 * reads moved transforms, simulates once, writes poses back and delivers contacts. The component
 * owns its state record, while the world keeps raw pointers in slot-indexed lists where removed
 * bodies and colliders leave nulls until the next compaction. Pair filtering reads small cached
 * records, which have to be refreshed before an object enters the broadphase.
 */
#include "engine/physics/bullet/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/CapsuleTriangleCollision.h"
#include "engine/physics/bullet/HeightfieldShape.h"
#include "engine/physics/bullet/PhysicsMemoryPool.h"

namespace engine::detail {

bool IsFinite(float f) {
    return std::isfinite(f);
}
bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void ReportRejected(const Component& component, const char* type, const char* what) {
    DebugLog::Error(std::string(type) + "." + what + " on \"" + component.GetSceneObject().Path() +
                    "\"; the value is rejected");
}

namespace {

// A body further than this from the origin (metres) has left the playable space.
constexpr float MAX_COORDINATE = 1.0e6f;
// A new contact needs the surfaces this close (m); an existing one lasts while within the
// larger distance, so that resting bodies do not flicker between enter and exit.
constexpr float CONTACT_ENTER_DISTANCE = 0.001f;
constexpr float CONTACT_KEEP_DISTANCE = 0.02f;
// Padding (m) the simulation keeps around convex hulls for robust contact.
constexpr float HULL_MARGIN = 0.005f;
// Sliding speed (m/s) above which dynamic friction replaces static friction.
constexpr float STATIC_FRICTION_SPEED = 0.05f;

// A capsule whose size can change in place: the crouching character resizes it every frame.
class ResizableCapsule : public btCapsuleShape {
public:
    ResizableCapsule(int axis, float radius, float halfHeight) {
        m_upAxis = axis;
        Resize(radius, halfHeight);
    }
    // Writes the fields as Bullet lays out a capsule: the radius on the two side axes, half the
    // distance between the end-sphere centres on the up axis, and the radius again as the margin.
    // With axis 1, radius 0.3 and halfHeight 0.6 the dimensions are (0.3, 0.6, 0.3) and the
    // capsule is 1.8 m tall. Contact points and bounds are left to ShapeResized.
    void Resize(float radius, float halfHeight) {
        btVector3 dims(radius, radius, radius);
        dims[m_upAxis] = halfHeight;
        m_implicitShapeDimensions = dims;
        m_collisionMargin = radius;
    }
    int Axis() const { return m_upAxis; }
};

// Resizes a box in place (a box resized every frame must not reallocate), leaving it exactly as
// the simulation builds a new box of that size. A function, not a subclass: a box subclass here
// would instantiate the simulation's inline box code, which GCC warns about at -O3.
void ResizeBox(btBoxShape& box, const btVector3& halfExtents) {
    // An earlier, thin size may have lowered the margin, and setSafeMargin can only lower it
    // further, so the default is put back first. The base-class call skips the box's own
    // setMargin, which would correct dimensions that are about to be overwritten. For half extents
    // of 0.1 m the 0.04 m margin leaves a core of 0.06 m; setSafeMargin then picks a tenth of the
    // smallest half extent, 0.01 m, and widens the core to 0.09 m.
    box.btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
    const btScalar margin = box.getMargin();
    box.setImplicitShapeDimensions(halfExtents * box.getLocalScaling() -
                                   btVector3(margin, margin, margin));
    box.setSafeMargin(halfExtents);
}

// Folds the address and Version of each transform from t up to the root (or up to stop, which is
// left out) into one number. A change to a parent, or a new parent, thus shows as a different hash
// without computing a world pose. It relies on Version changing whenever a transform is set; a
// null t gives the bare starting value.
std::uint64_t ChainHash(const Transform* t, const Transform* stop = nullptr) {
    std::uint64_t h = 1469598103934665603ull;
    for (; t != nullptr && t != stop; t = t->GetParent()) {
        h ^= reinterpret_cast<std::uintptr_t>(t) + t->Version() * 0x9e3779b97f4a7c15ull;
        h *= 1099511628211ull;
    }
    return h;
}

Pose TransformPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

// Bullet places a body by its centre of mass, the engine by the object's origin; this converts
// from the second to the first. An unrotated object at (0, 1, 0) with com (0, 0.5, 0) gets a
// Bullet origin of (0, 1.5, 0). BodyPose is the inverse.
btTransform ComTransform(const Pose& pose, const Vector3& com) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * com));
}

const PhysicMaterial& MaterialOf(const ColliderState* c) {
    if (c != nullptr && c->collider->SharedMaterial())
        return *c->collider->SharedMaterial();
    return PhysicMaterial::Default();
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
        ++d;
    return d;
}

// Volume by which RebuildBody shares out mass and weights the centre of mass. Spheres and capsules
// use their true formula, 4.18879 being 4/3 pi, so a radius of 0.5 gives 0.524. Other shapes count
// as their bounding box, with a floor so that a flat one still has some weight.
float ShapeVolume(const ColliderState& c) {
    btVector3 lo, hi;
    c.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    switch (c.collider->Shape()) {
        case ColliderShape::Sphere: {
            const float r = 0.5f * d.x();
            return 4.18879f * r * r * r;
        }
        case ColliderShape::Capsule: {
            const auto* cap = static_cast<const btCapsuleShape*>(c.shape.get());
            const float r = cap->getRadius();
            return 4.18879f * r * r * r + 3.14159f * r * r * 2.0f * cap->getHalfHeight();
        }
        default:
            return std::max(d.x() * d.y() * d.z(), 1e-9f);
    }
}

// Material combine for every contact point the narrow phase adds or refreshes: knows the child
// collider of compound bodies, which the per-object friction of the simulation cannot.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    // Bullet calls this for contacts where an object carries CF_CUSTOM_MATERIAL_CALLBACK, the flag
    // AddBody and AttachCollider set. The shape and child index of each wrapper let
    // ResolveCollider tell which collider of a body was touched.
    const ColliderState* a =
        PhysicsWorld::ResolveCollider(w0->getCollisionObject(), w0->getCollisionShape(), index0);
    const ColliderState* b =
        PhysicsWorld::ResolveCollider(w1->getCollisionObject(), w1->getCollisionShape(), index1);
    CombineMaterials(cp, a, w0->getCollisionObject(), b, w1->getCollisionObject());
    return true;
}

}  // namespace

// Friction and bounce of a contact point from the materials of its two colliders. Static
// friction holds while the surfaces slide slower than STATIC_FRICTION_SPEED.
void CombineMaterials(btManifoldPoint& cp, const ColliderState* a, const btCollisionObject* oa,
                      const ColliderState* b, const btCollisionObject* ob) {
    const PhysicMaterial& ma = MaterialOf(a);
    const PhysicMaterial& mb = MaterialOf(b);
    auto velocityAt = [](const btCollisionObject* o, const btVector3& p) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition())
                  : btVector3(0, 0, 0);
    };
    btVector3 rel =
        velocityAt(oa, cp.getPositionWorldOnA()) - velocityAt(ob, cp.getPositionWorldOnB());
    // Takes out the part along the normal, leaving the slide along the surface. A box dropping
    // straight onto level ground at 3 m/s has no slide and gets static friction; one pushed
    // sideways at 0.1 m/s gets dynamic. Objects that are not rigid bodies count as at rest.
    rel -= cp.m_normalWorldOnB * rel.dot(cp.m_normalWorldOnB);
    const bool sliding = rel.length2() > STATIC_FRICTION_SPEED * STATIC_FRICTION_SPEED;
    const float fa = sliding ? ma.dynamicFriction : ma.staticFriction;
    const float fb = sliding ? mb.dynamicFriction : mb.staticFriction;
    // A material with non-finite values (reported when it was first seen) must not bring NaN
    // into the solver: such a pair gets the default friction and no bounce.
    const float friction = PhysicMaterial::Combine(fa, ma.frictionCombine, fb, mb.frictionCombine);
    const float bounce =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    cp.m_combinedFriction = std::isfinite(friction) ? std::max(0.0f, friction)
                                                    : PhysicMaterial::Default().dynamicFriction;
    cp.m_combinedRestitution = std::isfinite(bounce) ? std::clamp(bounce, 0.0f, 1.0f) : 0.0f;
}

// The broadphase asks this before pairing two objects.
struct FilterCallback : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return world->PairAllowed(a, b) && world->PairFitsBudget(a, b);
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // The pool replaces Bullet's allocation functions, so it is installed before the first Bullet
    // object below is created.
    InstallPhysicsMemoryPool();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = MakeDispatcher(*config_);
    capsuleTriangle_ = RegisterCapsuleTriangleCollision(*dispatcher_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = MakeSolver();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    auto filter = std::make_unique<FilterCallback>();
    filter->world = this;
    filter_ = std::move(filter);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(gravity_));
    gContactAddedCallback = &ContactAdded;
    for (auto& row : layerMatrix_)
        row = 0xffffffffu;
    bodies_.reserve(256);
    colliders_.reserve(512);
    previous_.reserve(256);
    current_.reserve(256);
    points_.reserve(1024);
    raw_.reserve(1024);
    scratchPoints_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the system (world teardown order) just lose their records.
    for (JointState* j : joints_) {
        DropConstraint(*j);
        j->joint->state_.reset();
    }
    joints_.clear();
    for (WheelState* w : wheels_)
        w->wheel->state_.reset();
    wheels_.clear();
    // Removals leave nulls in both lists, and the loops below dereference each entry without a
    // test.
    CompactColliders();
    CompactBodies();
    for (ColliderState* c : colliders_) {
        if (c->object && c->inWorld)
            dynamics_->removeCollisionObject(c->object.get());
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld)
            dynamics_->removeRigidBody(b->rigid.get());
        // A rigid body may point straight at a shape owned by a ColliderState (see RebuildBody),
        // so the bodies are destroyed before the collider records that hold the shapes.
        b->rigid.reset();
    }
    for (ColliderState* c : colliders_)
        c->collider->state_.reset();
    colliders_.clear();
    for (BodyState* b : bodies_)
        b->body->state_.reset();
    bodies_.clear();
    if (gContactAddedCallback == &ContactAdded)
        gContactAddedCallback = nullptr;
}

// Inverse of ComTransform: it steps back from the centre of mass to the object's origin, using the
// com the body was last built with. Calling it when body.com has changed but the Bullet transform
// has not would give a shifted pose.
Pose BodyPose(const BodyState& body) {
    const btTransform& t = body.rigid->getWorldTransform();
    const Quaternion rotation = FromBt(t.getRotation());
    return {FromBt(t.getOrigin()) - rotation * body.com, rotation};
}

// --- membership --------------------------------------------------------------------------------

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* oa = static_cast<const ObjectOwner*>(a->getUserPointer());
    const auto* ob = static_cast<const ObjectOwner*>(b->getUserPointer());
    if (oa == nullptr || ob == nullptr)
        return true;  // query probes
    // Pairs are judged from these cached records, not from the components, so a change of layer,
    // trigger flag, body or group counts only after RefreshPairFilter. Bullet keeps a pair it has
    // accepted, so the object is also re-inserted to have its pairs judged again.
    const PairFilter& fa = FilterOf(*a);
    const PairFilter& fb = FilterOf(*b);
    if (!fa.pairable || !fb.pairable)
        return false;
    // A trigger's filter names the body it rides on, so this also keeps it from reporting that
    // body's own solids.
    if (fa.body != nullptr && fa.body == fb.body)
        return false;
    const bool anyTrigger = fa.trigger || fb.trigger;
    // A shared non-zero group silences trigger pairs only; two solids of one group can still
    // collide.
    if (anyTrigger && fa.group != 0 && fa.group == fb.group)
        return false;
    // Tests one direction, the row of a's layer, so the matrix has to be symmetric. With a on
    // layer 5, b on layer 3 and row 5 equal to 0xfffffff7, bit 3 is clear and the pair is refused.
    if (!((layerMatrix_[fa.layer] >> fb.layer) & 1u))
        return false;
    if (fa.dynamic || fb.dynamic)
        return true;
    // Neither side moves by itself: only a trigger touching something with a body reports.
    return anyTrigger && (fa.body != nullptr || fb.body != nullptr);
}

// Hands out an index rather than a pointer, because pairFilters_ grows; the Bullet object carries
// that index as its user index 2. A recycled slot is reset to defaults so that nothing of its
// former owner remains.
int PhysicsWorld::AllocatePairFilter() {
    if (freePairFilters_.empty()) {
        pairFilters_.emplace_back();
        return static_cast<int>(pairFilters_.size() - 1);
    }
    const int slot = freePairFilters_.back();
    freePairFilters_.pop_back();
    pairFilters_[static_cast<std::size_t>(slot)] = PairFilter{};
    return slot;
}

// Describes the body's solid colliders to PairAllowed as one entry; a body without solids is not
// pairable. The group counts only when the solids agree: groups 3 and 3 give 3, groups 3 and 4
// give 0. The triggers are refreshed as well, since their dynamic flag follows the body's
// kinematic state.
void PhysicsWorld::RefreshPairFilter(BodyState& body) {
    PairFilter& f = pairFilters_[static_cast<std::size_t>(body.filterSlot)];
    f.body = &body;
    f.trigger = false;
    f.layer = body.layer;
    f.dynamic = !body.kinematic;
    f.pairable = !body.solids.empty();
    f.group = 0;
    if (!body.solids.empty()) {
        f.group = body.solids.front()->collider->TriggerGroup();
        for (const ColliderState* c : body.solids)
            if (c->collider->TriggerGroup() != f.group)
                f.group = 0;
    }
    for (ColliderState* c : body.triggers)
        RefreshPairFilter(*c);
}

// Trigger flag, layer and body are copied from the record, not from the component, so callers
// update those fields first.
void PhysicsWorld::RefreshPairFilter(ColliderState& c) {
    PairFilter& f = pairFilters_[static_cast<std::size_t>(c.filterSlot)];
    f.body = c.body;
    f.trigger = c.trigger;
    f.layer = c.layer;
    f.group = c.collider->TriggerGroup();
    f.dynamic = c.body != nullptr && !c.body->kinematic;
    f.pairable = true;
}

void PhysicsWorld::InsertObject(btCollisionObject& object, bool isBody) {
    if (isBody)
        dynamics_->addRigidBody(static_cast<btRigidBody*>(&object));
    else
        dynamics_->addCollisionObject(&object);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object, bool isBody) {
    if (isBody)
        dynamics_->removeRigidBody(static_cast<btRigidBody*>(&object));
    else
        dynamics_->removeCollisionObject(&object);
}

// The flag keeps a body in the queue once, however many changes it sees before the next flush.
// dirtySlot remembers where, so RemoveBody can blank the entry without a search.
void PhysicsWorld::QueueDirty(BodyState& body) {
    if (!body.dirtyQueued) {
        body.dirtyQueued = true;
        body.dirtySlot = dirtyBodies_.size();
        dirtyBodies_.push_back(&body);
    }
}

void PhysicsWorld::QueueCollider(ColliderState& c) {
    if (!c.pending) {
        c.pending = true;
        pendingColliders_.push_back(&c);
    }
}

// Creates the record and a Bullet body that is not yet in the simulation. It starts with an empty
// compound and no inertia; the next Flush gives it colliders, mass and a place in the world
// through RebuildBody.
void PhysicsWorld::AddBody(RigidBody& rb) {
    if (rb.state_)
        return;
    rb.state_ = std::make_unique<BodyState>();
    BodyState& body = *rb.state_;
    body.body = &rb;
    body.owner.body = &body;
    body.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, body.compound.get());
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserPointer(&body.owner);
    body.filterSlot = AllocatePairFilter();
    body.rigid->setUserIndex2(body.filterSlot);
    body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.activeShape = body.compound.get();
    const Pose pose = TransformPose(rb.GetTransform());
    // With the whole pose history equal to the start pose, the first sync sees no teleport and
    // interpolation has no older place to blend from.
    body.lastPose = body.stepPose = body.prevStepPose = body.lastGoodPose = pose;
    body.poseHash = ChainHash(&rb.GetTransform());
    body.rigid->setCenterOfMassTransform(ComTransform(pose, Vector3::zero));
    // The pending fields hold the velocities while there is no record; RemoveBody saves them
    // there, so a dynamic body removed and added again keeps its motion.
    body.rigid->setLinearVelocity(ToBt(rb.pendingVelocity_));
    body.rigid->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    body.depth = Depth(rb.GetTransform());
    RefreshPairFilter(body);
    body.slot = bodies_.size();
    bodies_.push_back(&body);
    body.queuedNew = true;
    newBodies_.push_back(&body);
    bodiesUnsorted_ = true;
    jointsDirty_ = true;
    QueueDirty(body);
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    if (!rb.state_)
        return;
    BodyState& body = *rb.state_;
    for (ColliderState* c : body.solids)
        EndContactsOf(*c);
    for (ColliderState* c : body.triggers)
        EndContactsOf(*c);
    // Its own joints, in the order of the joint list (removing constraints reorders Bullet's).
    std::vector<JointState*> touching = std::move(body.joints);
    body.joints.clear();
    std::sort(touching.begin(), touching.end(),
              [](const JointState* a, const JointState* b) { return a->order < b->order; });
    for (JointState* j : touching) {
        DropConstraint(*j);
        j->MarkDirty();
    }
    // Colliders and wheels look for another owner (a body higher up, or none) at the next flush.
    std::vector<ColliderState*> orphans;
    // Gathered into a copy because DetachCollider erases from body.solids and body.triggers. They
    // are queued again afterwards, and by the time Flush attaches them rb has no record, so the
    // walk up the hierarchy passes it by.
    orphans.insert(orphans.end(), body.solids.begin(), body.solids.end());
    orphans.insert(orphans.end(), body.triggers.begin(), body.triggers.end());
    for (ColliderState* c : orphans)
        DetachCollider(*c);
    for (ColliderState* c : orphans)
        QueueCollider(*c);
    for (WheelState* w : body.wheels) {
        w->body = nullptr;
        w->pending = true;
        wheelsPending_ = true;
    }
    if (body.inWorld)
        dynamics_->removeRigidBody(body.rigid.get());
    // Holes, closed by the next compaction: erasing one by one made a teardown quadratic.
    bodies_[body.slot] = nullptr;
    ++bodyHoles_;
    // DetachCollider above may itself have queued this body, so the entry is blanked only now;
    // Flush skips nulls.
    if (body.dirtyQueued)
        dirtyBodies_[body.dirtySlot] = nullptr;
    if (body.queuedNew)
        std::erase(newBodies_, &body);
    freePairFilters_.push_back(body.filterSlot);
    rb.pendingVelocity_ = FromBt(body.rigid->getLinearVelocity());
    rb.pendingAngularVelocity_ = FromBt(body.rigid->getAngularVelocity());
    rb.state_.reset();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.state_)
        return;
    collider.state_ = std::make_unique<ColliderState>();
    ColliderState& c = *collider.state_;
    c.collider = &collider;
    c.sceneObject = &collider.GetSceneObject();
    c.terrain = collider.Shape() == ColliderShape::Terrain;
    c.id = nextColliderId_++;
    c.owner.collider = &c;
    c.filterSlot = AllocatePairFilter();
    c.slot = colliders_.size();
    colliders_.push_back(&c);
    QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.state_)
        return;
    ColliderState& c = *collider.state_;
    EndContactsOf(c);
    DetachCollider(c);
    // A hole, filled by the next compaction: erasing one by one made tearing down a scene of
    // many colliders quadratic.
    colliders_[c.slot] = nullptr;
    ++colliderHoles_;
    std::erase(pendingColliders_, &c);
    std::erase(dirtyShapes_, &c);
    freePairFilters_.push_back(c.filterSlot);
    c.removed = true;
    if (delivering_)
        graveyard_.push_back(std::move(collider.state_));  // pairs still point at it
    else
        collider.state_.reset();
}

namespace {
// Closes the holes (nulls) removals left in a list, in order, and tells each entry its new slot.
template <class State>
void CloseHoles(std::vector<State*>& list, std::size_t& holes) {
    // Order is kept, so [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. The slots have
    // to be renewed because a removal writes its null by slot.
    if (holes == 0)
        return;
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->slot = i;
    holes = 0;
}
}  // namespace

// Has to run before a loop over bodies_, since those loops do not test for null. The same holds
// for CompactColliders and colliders_.
void PhysicsWorld::CompactBodies() {
    CloseHoles(bodies_, bodyHoles_);
}

void PhysicsWorld::CompactColliders() {
    CloseHoles(colliders_, colliderHoles_);
}

// Only queues; the shape is built at the next flush. If the collider is also waiting to be
// attached, AttachCollider builds it first and clears shapeDirty, and the pass over dirtyShapes_
// then just refreshes its object.
void PhysicsWorld::ColliderShapeChanged(ColliderState& c) {
    if (!c.shapeDirty) {
        c.shapeDirty = true;
        dirtyShapes_.push_back(&c);
    }
}

void PhysicsWorld::ColliderTriggerChanged(Collider& collider) {
    if (!collider.state_)
        return;
    ColliderState& c = *collider.state_;
    EndContactsOf(c);
    DetachCollider(c);
    QueueCollider(c);
}

void PhysicsWorld::ColliderFilterChanged(Collider& collider) {
    if (!collider.state_)
        return;
    // The new group holds from now on, also for pairs formed while its contacts end.
    RefreshPairFilter(*collider.state_);
    // A solid is part of its body's broadphase entry: only a re-inserted body is paired anew.
    if (BodyState* body = collider.state_->body) {
        RefreshPairFilter(*body);
        // Takes effect through ColliderTriggerChanged below, whose detach queues the body for
        // RebuildBody.
        body->reinsert = true;
    }
    ColliderTriggerChanged(collider);
}

// Undoes AttachCollider and also accepts a collider that was never attached. A solid stays in its
// body's Bullet shape until RebuildBody runs, which is why the body is queued; the collider's own
// shape is kept in c for a later attach.
void PhysicsWorld::DetachCollider(ColliderState& c) {
    if (c.object && c.inWorld)
        dynamics_->removeCollisionObject(c.object.get());
    c.inWorld = false;
    c.object.reset();
    if (BodyState* body = c.body) {
        std::erase(body->solids, &c);
        std::erase(body->triggers, &c);
        RefreshPairFilter(*body);
        body->shapeDirty = true;
        body->massDirty = true;
        QueueDirty(*body);
    }
    c.body = nullptr;
    c.childIndex = -1;
    RefreshPairFilter(c);
}

void PhysicsWorld::AttachCollider(ColliderState& c) {
    Collider& collider = *c.collider;
    BodyState* body = nullptr;
    // The nearest RigidBody with a record wins, starting at the collider's own object: a collider
    // below body B, itself below body A, belongs to B.
    for (Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (RigidBody* rb = t->GetSceneObject().GetComponent<RigidBody>(); rb && rb->state_) {
            body = rb->state_.get();
            break;
        }
    }
    // Set before the two calls below: RefreshPairFilter copies these fields, and BuildShape looks
    // at c.body to choose between a triangle mesh and a hull.
    c.body = body;
    c.trigger = collider.IsTrigger();
    c.layer = collider.GetSceneObject().Layer();
    RefreshPairFilter(c);
    if (c.shapeDirty || !c.shape)
        BuildShape(c);
    // A solid on a body has no Bullet object of its own; it becomes part of the body's shape when
    // RebuildBody runs. Solids without a body, and all triggers, get a separate object below.
    if (body != nullptr && !c.trigger) {
        body->solids.push_back(&c);
        RefreshPairFilter(*body);
        body->shapeDirty = true;
        body->massDirty = true;
        QueueDirty(*body);
        return;
    }
    if (body != nullptr)
        body->triggers.push_back(&c);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.owner);
    c.object->setUserIndex2(c.filterSlot);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // An object riding on a body is moved from outside, hence kinematic and kept from sleeping;
    // without a body it is static.
    if (body != nullptr)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    if (body != nullptr)
        c.object->setActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(ShapeWorldTransform(c));
    c.poseHash = ChainHash(&collider.GetTransform());
    dynamics_->addCollisionObject(c.object.get());
    c.inWorld = true;
}

// --- shapes --------------------------------------------------------------------------------------

btTransform PhysicsWorld::ShapeWorldTransform(const ColliderState& c) const {
    const Collider& collider = *c.collider;
    const Transform& t = collider.GetTransform();
    Quaternion rotation = t.Rotation();
    Vector3 origin;
    switch (collider.Shape()) {
        case ColliderShape::Box:
            origin = t.TransformPoint(static_cast<const BoxCollider&>(collider).Center());
            break;
        case ColliderShape::Sphere:
            origin = t.TransformPoint(static_cast<const SphereCollider&>(collider).Center());
            break;
        case ColliderShape::Capsule:
            origin = t.TransformPoint(static_cast<const CapsuleCollider&>(collider).Center());
            break;
        case ColliderShape::Mesh:
            origin = t.Position();
            break;
        case ColliderShape::Terrain: {
            const auto& terrain = static_cast<const TerrainCollider&>(collider);
            // Bullet centres a heightfield on the middle of its bounds, while the terrain's
            // position is a corner. With a size of (100, 20, 100) and heights from 0 to 10 m the
            // origin lies (50, 5, 50) from that corner. c.heights is already in metres, and
            // without samples the range counts as 0.
            float lo = 0, hi = 0;
            if (!c.heights.empty()) {
                lo = *std::min_element(c.heights.begin(), c.heights.end());
                hi = *std::max_element(c.heights.begin(), c.heights.end());
            }
            const Vector3 size = terrain.Size();
            origin =
                t.Position() + rotation * Vector3{size.x * 0.5f, 0.5f * (lo + hi), size.z * 0.5f};
            break;
        }
    }
    return btTransform(ToBt(rotation), ToBt(origin));
}

void PhysicsWorld::ForgetContactPoints(btCollisionObject* object) {
    // The contact points already found stay in the pairs' manifolds, and the simulation drops
    // one only when the two objects move apart: a capsule shortened in place would go on standing
    // where its old bottom touched (a character lowered for a step would hang in the air). The
    // next step finds the points of the new surface. The manifolds are emptied, not freed, so
    // that a shape resized every frame allocates nothing.
    if (object == nullptr || object->getBroadphaseHandle() == nullptr)
        return;
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btOverlappingPairCache& pairs = *dynamics_->getBroadphase()->getOverlappingPairCache();
    const int count = pairs.getNumOverlappingPairs();
    btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
    for (int i = 0; i < count; ++i, ++pair) {
        // A pair without an algorithm has not been through the narrow phase and holds no
        // manifolds. The scan covers the whole pair cache, so its cost grows with the scene.
        if (pair->m_algorithm == nullptr || (pair->m_pProxy0 != proxy && pair->m_pProxy1 != proxy))
            continue;
        manifoldScratch_.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifoldScratch_);
        for (int m = 0; m < manifoldScratch_.size(); ++m)
            manifoldScratch_[m]->clearManifold();
    }
}

// Follow-up for a shape changed in place: Bullet's pointers stay valid, but what was derived from
// the size does not. A collider on a body queues a rebuild, which renews centre of mass, inertia
// and bounds; one without a body just gets new bounds.
void PhysicsWorld::ShapeResized(ColliderState& c) {
    ForgetContactPoints(c.body != nullptr ? c.body->rigid.get() : c.object.get());
    if (c.body != nullptr) {
        c.body->shapeDirty = true;
        c.body->massDirty = true;
        QueueDirty(*c.body);
    } else if (c.object && c.inWorld) {
        dynamics_->updateSingleAabb(c.object.get());
    }
}

// Builds the Bullet shape from the component's size and the object's world scale. A box, sphere or
// capsule of the same kind is resized in place and returns early; otherwise a new shape is made
// and swapped in at the end.
void PhysicsWorld::BuildShape(ColliderState& c) {
    Collider& collider = *c.collider;
    const Vector3 s = collider.GetTransform().LossyScale();
    // A mirrored object has negative scale, which must not give negative extents; mesh vertices
    // use the signed scale instead and so are mirrored.
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const float maxScale = std::max(scale.x, std::max(scale.y, scale.z));
    c.shapeDirty = false;
    c.concave = false;
    std::unique_ptr<btCollisionShape> shape;
    switch (collider.Shape()) {
        case ColliderShape::Box: {
            const Vector3 half =
                Vector3::Scale(static_cast<BoxCollider&>(collider).Size(), scale) * 0.5f;
            // The floor of 0.1 mm keeps a zero size or scale from making a degenerate box. Size
            // (1, 2, 1) at scale (2, 1, 1) gives half extents (1, 1, 0.5).
            const btVector3 halfExtents = ToBt(Vector3::Max(half, Vector3::one * 1e-4f));
            if (c.shape && c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                ResizeBox(*static_cast<btBoxShape*>(c.shape.get()), halfExtents);
                ShapeResized(c);
                return;
            }
            shape = std::make_unique<btBoxShape>(halfExtents);
            break;
        }
        case ColliderShape::Sphere: {
            const float r =
                std::max(static_cast<SphereCollider&>(collider).Radius() * maxScale, 1e-4f);
            if (c.shape && c.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                static_cast<btSphereShape*>(c.shape.get())->setUnscaledRadius(r);
                ShapeResized(c);
                return;
            }
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<CapsuleCollider&>(collider);
            const int axis = cap.Direction();
            // The two axes across the capsule set its radius, the axis along it its length. Height
            // 2 and radius 0.5 at scale (1, 2, 1) along axis 1 give r = 0.5 and half = 1.5,
            // together 4 m. A height below the diameter gives half = 0, a plain sphere.
            const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(cap.Radius() * radial, 1e-4f);
            const float half = std::max(0.0f, 0.5f * cap.Height() * scale[axis] - r);
            if (c.shape && c.shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                static_cast<ResizableCapsule*>(c.shape.get())->Axis() == axis) {
                static_cast<ResizableCapsule*>(c.shape.get())->Resize(r, half);
                ShapeResized(c);
                return;
            }
            shape = std::make_unique<ResizableCapsule>(axis, r, half);
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<MeshCollider&>(collider);
            // Read from the component, because body.kinematic is not updated until RebuildBody.
            // Bullet's triangle mesh shape is meant for objects that do not move under forces, so
            // a dynamic body gets a convex hull even if the mesh is not marked convex.
            const bool dynamic = c.body != nullptr && !c.body->body->IsKinematic();
            if (mesh.Vertices().empty() || mesh.Indices().empty()) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (mesh.Convex() || dynamic) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : mesh.Vertices())
                    hull->addPoint(ToBt(Vector3::Scale(v, s)), false);
                // The simulation pads a hull by its margin on every side (4 cm by default, a
                // visibly floating rock): keep the pad to half a centimetre.
                hull->setMargin(HULL_MARGIN);
                hull->recalcLocalAabb();
                shape = std::move(hull);
                break;
            }
            // Bullet's vertex array keeps pointers to this data instead of copying it, so both
            // buffers sit in the collider record and must live as long as the shape that reads
            // them. Vertices are stored unscaled; the scale goes in through setLocalScaling.
            c.meshVertices.clear();
            for (const Vector3& v : mesh.Vertices()) {
                c.meshVertices.push_back(v.x);
                c.meshVertices.push_back(v.y);
                c.meshVertices.push_back(v.z);
            }
            c.meshIndices.assign(mesh.Indices().begin(), mesh.Indices().end());
            c.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.Vertices().size()),
                c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            auto tri = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
            tri->setLocalScaling(ToBt(s));
            shape = std::move(tri);
            c.concave = true;
            break;
        }
        case ColliderShape::Terrain: {
            const auto& terrain = static_cast<TerrainCollider&>(collider);
            if (terrain.ResolutionX() < 2) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            c.heights.resize(terrain.Heights().size());
            for (std::size_t i = 0; i < c.heights.size(); ++i)
                c.heights[i] = terrain.Heights()[i] * terrain.Size().y;
            const float lo = *std::min_element(c.heights.begin(), c.heights.end());
            // Flat ground would give an empty height range; 1 mm keeps the bounds from collapsing.
            const float hi =
                std::max(*std::max_element(c.heights.begin(), c.heights.end()), lo + 1e-3f);
            auto field = std::make_unique<HeightfieldShape>(
                terrain.ResolutionX(), terrain.ResolutionZ(), c.heights.data(), lo, hi, 1, false);
            // Samples sit on the cell corners, so 101 samples across 200 m make 100 cells of 2 m.
            // The y scale is 1 because c.heights was already multiplied by Size().y.
            field->setLocalScaling(
                btVector3(terrain.Size().x / static_cast<float>(terrain.ResolutionX() - 1), 1.0f,
                          terrain.Size().z / static_cast<float>(terrain.ResolutionZ() - 1)));
            shape = std::move(field);
            c.concave = true;
            break;
        }
    }
    shape->setUserPointer(&c);
    // Swap the shape under whoever uses it.
    if (c.object) {
        // The object leaves the simulation while its shape changes, since Bullet's pairs hold
        // algorithms chosen for the old shape. The old shape is freed by the assignment to
        // c.shape, so the object is pointed at the new one first.
        const bool inWorld = c.inWorld;
        if (inWorld)
            dynamics_->removeCollisionObject(c.object.get());
        c.object->setCollisionShape(shape.get());
        c.shape = std::move(shape);
        if (inWorld)
            dynamics_->addCollisionObject(c.object.get());
        return;
    }
    c.shape = std::move(shape);
    if (c.body != nullptr) {
        c.body->shapeDirty = true;
        c.body->massDirty = true;
        QueueDirty(*c.body);
    }
}

// --- bodies --------------------------------------------------------------------------------------

void PhysicsWorld::ApplyDamping(BodyState& body) {
    const RigidBody& rb = *body.body;
    // Per-second drag d shrinks velocity by 1 / (1 + d dt) per step; the simulation applies
    // (1 - damping)^dt, so damping = 1 - (1 + d dt)^(-1 / dt).
    auto convert = [&](float drag) {
        if (drag <= 0.0f)
            return 0.0f;
        // Before the first step 0.02 stands in for the unknown dt; Step converts again whenever dt
        // changes. Drag 1 at 0.02 s: 1.02 to the power -50 is 0.372, so damping is 0.628, and
        // Bullet's 0.372 to the power 0.02 gives back 0.980, which is 1 / 1.02 per step.
        const double dt = lastDt_ > 0.0f ? lastDt_ : 0.02;
        return static_cast<float>(std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0));
    };
    body.rigid->setDamping(convert(rb.drag_), convert(rb.angularDrag_));
}

void PhysicsWorld::BodySettingsChanged(BodyState& body) {
    const RigidBody& rb = *body.body;
    btRigidBody& r = *body.rigid;
    ApplyDamping(body);
    // Gravity is set per body because useGravity_ can turn it off, so Bullet is told not to write
    // the world's gravity over it. A change of gravity_ therefore has to come through here, as
    // ApplySceneSettings does.
    int flags = r.getFlags() | BT_DISABLE_WORLD_GRAVITY;
    r.setFlags(flags);
    r.setGravity(rb.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    const auto c = rb.constraints_;
    r.setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0 : 1, (c & FREEZE_POSITION_Y) ? 0 : 1,
                                (c & FREEZE_POSITION_Z) ? 0 : 1));
    r.setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0 : 1, (c & FREEZE_ROTATION_Y) ? 0 : 1,
                                 (c & FREEZE_ROTATION_Z) ? 0 : 1));
    // A newly frozen axis stops at once (the simulation only filters forces and contacts).
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
    r.setSleepingThresholds(rb.sleepThreshold_, rb.sleepThreshold_);
}

void PhysicsWorld::BodyMassChanged(BodyState& body) {
    body.massDirty = true;
    QueueDirty(body);
}

void PhysicsWorld::BodyKinematicChanged(BodyState& body) {
    body.massDirty = true;
    // PairAllowed treats dynamic and kinematic bodies differently, so the pairs have to be formed
    // again.
    body.reinsert = true;
    // A mesh on a body that became dynamic has to be rebuilt as a hull (and back).
    for (ColliderState* c : body.solids) {
        if (c->collider->Shape() == ColliderShape::Mesh)
            ColliderShapeChanged(*c);
    }
    QueueDirty(body);
}

// Moves the simulated body to an object pose as if it had always been there: the pose history is
// overwritten, so interpolation does not smear the jump, and a pending kinematic target is
// dropped. Velocity is left alone. The transform is not written; a caller that sets it afterwards
// has to renew lastPose and poseHash.
void PhysicsWorld::TeleportBody(BodyState& body, const Pose& pose) {
    const btTransform t = ComTransform(pose, body.com);
    body.rigid->setWorldTransform(t);
    body.rigid->setInterpolationWorldTransform(t);
    body.rigid->activate(true);
    if (body.inWorld)
        dynamics_->updateSingleAabb(body.rigid.get());
    body.lastPose = body.stepPose = body.prevStepPose = body.lastGoodPose = pose;
    body.poseHash = ChainHash(&body.body->GetTransform());
    body.hasMoveTarget = false;
    for (ColliderState* c : body.triggers)
        UpdateColliderObject(*c);
}

void PhysicsWorld::RebuildBody(BodyState& body) {
    RigidBody& rb = *body.body;
    btRigidBody& r = *body.rigid;
    // A body in the simulation is taken where Bullet has it, a new one where its transform is.
    // BodyPose needs the old com, so this comes before body.com is replaced further down.
    const Pose pose = body.inWorld ? BodyPose(body) : TransformPose(rb.GetTransform());
    const Quaternion inverseRotation = Quaternion::Inverse(pose.rotation);

    // Child poses in the object's (unscaled) frame.
    struct Child {
        Vector3 center;
        Quaternion rotation;
        float volume;
    };
    Child children[64];
    const std::size_t count = std::min<std::size_t>(body.solids.size(), 64);
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (std::size_t i = 0; i < count; ++i) {
        ColliderState& c = *body.solids[i];
        if (c.shapeDirty || !c.shape)
            BuildShape(c);
        const btTransform w = ShapeWorldTransform(c);
        children[i].center = inverseRotation * (FromBt(w.getOrigin()) - pose.position);
        children[i].rotation = (inverseRotation * FromBt(w.getRotation())).Normalized();
        children[i].volume = ShapeVolume(c);
        totalVolume += children[i].volume;
        weighted += children[i].center * children[i].volume;
    }
    const Vector3 oldCom = body.com;
    // Volume-weighted mean unless the component sets its own: volumes 1 at x = 0 and 3 at x = 2
    // balance at x = 1.5. Without colliders it is the object's origin.
    Vector3 com = rb.centerOfMassSet_
                      ? rb.centerOfMass_
                      : (totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero);

    // Shape: the collider's own when one collider sits exactly at the centre of mass.
    btCollisionShape* shape = body.compound.get();
    if (count == 1 && !rb.centerOfMassSet_ && children[0].rotation == Quaternion::identity &&
        (children[0].center - com).SqrMagnitude() < 1e-12f) {
        shape = body.solids[0]->shape.get();
        com = children[0].center;
        body.solids[0]->childIndex = 0;
    } else {
        btCompoundShape& compound = *body.compound;
        // With the same child shapes in the same order, only their transforms are updated, and the
        // bounds are recomputed once after the loop instead of per child. Otherwise the compound
        // is emptied from the back and refilled in the order of solids, since childIndex has to
        // match the child's position.
        bool same = compound.getNumChildShapes() == static_cast<int>(count);
        for (std::size_t i = 0; same && i < count; ++i)
            same = compound.getChildShape(static_cast<int>(i)) == body.solids[i]->shape.get();
        if (same) {
            for (std::size_t i = 0; i < count; ++i) {
                compound.updateChildTransform(
                    static_cast<int>(i),
                    btTransform(ToBt(children[i].rotation), ToBt(children[i].center - com)), false);
            }
            compound.recalculateLocalAabb();
        } else {
            while (compound.getNumChildShapes() > 0)
                compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
            for (std::size_t i = 0; i < count; ++i) {
                compound.addChildShape(
                    btTransform(ToBt(children[i].rotation), ToBt(children[i].center - com)),
                    body.solids[i]->shape.get());
                body.solids[i]->childIndex = static_cast<int>(i);
            }
        }
    }

    // Inertia about the centre of mass, along the object's axes.
    Vector3 inertia{1.0f, 1.0f, 1.0f};
    if (rb.inertiaSet_) {
        inertia = rb.inertiaTensor_;
    } else if (count > 0) {
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const float m = totalVolume > 0.0f ? rb.mass_ * children[i].volume / totalVolume
                                               : rb.mass_ / static_cast<float>(count);
            btVector3 local(0, 0, 0);
            ColliderState& c = *body.solids[i];
            // Bullet has no usable inertia for triangle meshes, heightfields and empty shapes, so
            // their bounding box stands in. 12 kg in a box of 1 x 2 x 3 m gives (13, 10, 5).
            if (c.concave || c.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
                btVector3 lo, hi;
                c.shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 d = hi - lo;
                local = btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                  d.x() * d.x() + d.y() * d.y()) *
                        (m / 12.0f);
            } else {
                c.shape->calculateLocalInertia(m, local);
            }
            const btMatrix3x3 rot(ToBt(children[i].rotation));
            const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            // Turns the child's inertia from its own axes into the object's; the loop below adds
            // the parallel-axis term for its distance from the centre of mass. 2 kg at offset (1,
            // 0, 0) add nothing about x and 2 each about y and z. Of the sum only the diagonal is
            // kept, the form Bullet takes.
            btMatrix3x3 world = rot * diag * rot.transpose();
            const btVector3 d = ToBt(children[i].center - com);
            const float d2 = d.length2();
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b)
                    world[a][b] += m * ((a == b ? d2 : 0.0f) - d[a] * d[b]);
            }
            sum = sum + world;
        }
        inertia = {sum[0][0], sum[1][1], sum[2][2]};
    }
    body.com = com;
    body.inertia = inertia;
    // Half the thinnest collider: a step that moves less cannot skip past a surface.
    body.sweepThreshold = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        btVector3 lo, hi;
        body.solids[i]->shape->getAabb(btTransform::getIdentity(), lo, hi);
        // half is already half the extent, so the value is a quarter of the full thickness: a
        // plate 0.2 m thick gives 0.05. The smallest over the solids wins, and 0 remains when
        // there is none.
        const btVector3 half = (hi - lo) * 0.5f;
        const float thinnest = std::min({half.x(), half.y(), half.z()}) * 0.5f;
        if (thinnest > 0.0f && (body.sweepThreshold == 0.0f || thinnest < body.sweepThreshold))
            body.sweepThreshold = thinnest;
    }

    const bool kinematic = rb.isKinematic_;
    const bool kinematicChanged = kinematic != body.kinematic;
    body.kinematic = kinematic;
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    if (kinematic) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        r.setActivationState(DISABLE_DEACTIVATION);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.setMassProps(rb.mass_, ToBt(inertia));
        // Bullet ignores an ordinary state change while DISABLE_DEACTIVATION is set, as it is on a
        // body that was kinematic, so the state is forced; otherwise the body would never sleep
        // again.
        if (kinematicChanged || r.getActivationState() == DISABLE_DEACTIVATION)
            r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
    BodySettingsChanged(body);
    r.updateInertiaTensor();

    // Keep the object where it is; a moved centre of mass keeps the velocity of the material.
    const btVector3 w = r.getAngularVelocity();
    // Shift of the centre of mass in world axes. Spinning at 2 rad/s about z with the centre moved
    // 1 m along x adds (0, 2, 0) m/s, the extra speed that point of the body already had.
    const btVector3 shift = ToBt(pose.rotation * (com - oldCom));
    if (!kinematic && body.inWorld)
        r.setLinearVelocity(r.getLinearVelocity() + w.cross(shift));
    const btTransform t = ComTransform(pose, com);
    r.setCenterOfMassTransform(t);

    const bool shapeChanged = r.getCollisionShape() != shape;
    const int layer = rb.GetSceneObject().Layer();
    // Bullet keeps accepted pairs and their algorithms, so for a new shape, layer or kind the body
    // leaves and enters again. The filter is refreshed before it enters, so the new pairs are
    // judged by the new data, and the removal happens while the old shape is still set.
    const bool needReinsert = shapeChanged || body.reinsert || layer != body.layer;
    body.layer = layer;
    body.reinsert = false;
    RefreshPairFilter(body);  // its layer, kind and solids as built now
    // What queries read first for every object their broadphase walk meets (see
    // QueryAccepts): the body's layer while it has a solid collider, -1 otherwise.
    r.setUserIndex(body.solids.empty() ? -1 : layer);
    if (body.inWorld && needReinsert) {
        dynamics_->removeRigidBody(&r);
        body.inWorld = false;
    }
    if (shapeChanged) {
        r.setCollisionShape(shape);
        body.activeShape = shape;
    }
    if (!body.inWorld) {
        dynamics_->addRigidBody(&r);
        body.inWorld = true;
        BodySettingsChanged(body);  // adding resets gravity
    }
    dynamics_->updateSingleAabb(&r);
    body.massDirty = false;
    body.shapeDirty = false;
    UpdateSprungMasses(body);
}

// Shallow bodies come first, so SyncToTransforms writes a parent before its children; the other
// way round, writing the parent would carry along a child whose pose was already set. The stable
// sort keeps the existing order among bodies of equal depth.
void PhysicsWorld::SortBodies() {
    CompactBodies();
    for (BodyState* b : bodies_)
        b->depth = Depth(b->body->GetTransform());
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->slot = i;
    bodiesUnsorted_ = false;
}

// --- flush -----------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    // Each stage feeds the next: new bodies claim colliders and wheels, attaching colliders and
    // building shapes marks bodies dirty, bodies are rebuilt from their finished shapes, and
    // joints come last, when centres of mass are settled.
    CompactBodies();
    // O(1) when nothing changed: every change sets one of these (a joint and a wheel through the
    // world's flags), and queries call this each time.
    if (newBodies_.empty() && pendingColliders_.empty() && dirtyShapes_.empty() &&
        dirtyBodies_.empty() && !bodiesUnsorted_ && !jointsDirty_ && !wheelsPending_)
        return;
    // New bodies take over the colliders and wheels below them.
    if (!newBodies_.empty()) {
        std::vector<Collider*> found;
        std::vector<WheelCollider*> wheels;
        for (BodyState* b : newBodies_) {
            b->queuedNew = false;
            found.clear();
            b->body->GetSceneObject().GetComponentsInChildren<Collider>(found, false);
            for (Collider* c : found) {
                if (c->state_ && !c->state_->pending) {
                    DetachCollider(*c->state_);
                    QueueCollider(*c->state_);
                }
            }
            wheels.clear();
            b->body->GetSceneObject().GetComponentsInChildren<WheelCollider>(wheels, false);
            for (WheelCollider* w : wheels) {
                if (w->state_) {
                    w->state_->pending = true;
                    wheelsPending_ = true;
                }
            }
        }
        newBodies_.clear();
    }
    if (bodiesUnsorted_)
        SortBodies();
    // Attach waiting colliders (a collider can re-queue itself only through another change).
    for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
        ColliderState* c = pendingColliders_[i];
        c->pending = false;
        AttachCollider(*c);
    }
    pendingColliders_.clear();
    for (std::size_t i = 0; i < dirtyShapes_.size(); ++i) {
        ColliderState* c = dirtyShapes_[i];
        if (c->shapeDirty)
            BuildShape(*c);
        if (c->object)
            UpdateColliderObject(*c);
    }
    dirtyShapes_.clear();
    const bool wheelsPending = wheelsPending_;
    // Cleared before the loop, so that a request made while it runs is kept for the next flush;
    // jointsDirty_ below follows the same rule.
    wheelsPending_ = false;
    for (std::size_t i = 0; wheelsPending && i < wheels_.size(); ++i) {
        WheelState* w = wheels_[i];
        if (!w->pending)
            continue;
        w->pending = false;
        if (w->body)
            std::erase(w->body->wheels, w);
        w->body = nullptr;
        for (Transform* t = &w->wheel->GetTransform(); t != nullptr; t = t->GetParent()) {
            if (RigidBody* rb = t->GetSceneObject().GetComponent<RigidBody>(); rb && rb->state_) {
                w->body = rb->state_.get();
                w->body->wheels.push_back(w);
                // RebuildBody ends with UpdateSprungMasses, so a body that gained a wheel goes
                // through it too; that is why wheels are settled before bodies.
                QueueDirty(*w->body);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyState* b = dirtyBodies_[i];
        if (b == nullptr)
            continue;  // removed
        // Cleared before the rebuild: RebuildBody can reach QueueDirty through BuildShape, and the
        // body then gets a further turn at the end of the list, whose size is read anew on each
        // pass.
        b->dirtyQueued = false;
        RebuildBody(*b);
    }
    dirtyBodies_.clear();
    const bool jointsDirty = jointsDirty_;
    jointsDirty_ = false;
    for (std::size_t i = 0; jointsDirty && i < joints_.size(); ++i) {
        if (joints_[i]->dirty)
            BuildJoint(*joints_[i]);
    }
}

// --- sync ------------------------------------------------------------------------------------

void PhysicsWorld::UpdateColliderObject(ColliderState& c) {
    // Solids on a body have no object and move with it. For the rest this renews pose, hash, layer
    // and bounds but does not have existing pairs judged again, so after a layer change the caller
    // re-adds the object, as SyncFromTransforms does.
    if (!c.object)
        return;
    c.object->setWorldTransform(ShapeWorldTransform(c));
    c.poseHash = ChainHash(&c.collider->GetTransform());
    c.layer = c.collider->GetSceneObject().Layer();
    RefreshPairFilter(c);
    if (c.inWorld)
        dynamics_->updateSingleAabb(c.object.get());
}

// Picks up what happened to the transforms since the last step. For bodies the hash is a cheap
// first test and the pose decides: a finite new pose teleports the body, a non-finite one is
// replaced by lastPose, and an unchanged pose, such as after a parent was set to where it was,
// only renews the hash.
void PhysicsWorld::SyncFromTransforms() {
    CompactColliders();
    for (BodyState* b : bodies_) {
        RigidBody& rb = *b->body;
        const Transform& t = rb.GetTransform();
        if (rb.GetSceneObject().Layer() != b->layer) {
            b->reinsert = true;
            QueueDirty(*b);
        }
        const std::uint64_t hash = ChainHash(&t);
        if (hash != b->poseHash) {
            const Pose pose = TransformPose(t);
            if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) {
                DebugLog::Error("RigidBody on \"" + rb.GetSceneObject().Path() +
                                "\": its transform was set to a non-finite pose; restored");
                rb.GetTransform().SetPositionAndRotation(b->lastPose.position,
                                                         b->lastPose.rotation);
                b->poseHash = ChainHash(&t);
            } else if (!(pose == b->lastPose)) {
                TeleportBody(*b, pose);
            } else {
                b->poseHash = hash;
            }
        }
        if (b->hasMoveTarget && b->kinematic) {
            // Kinematic motion happens during the step: the body starts it where it is, with the
            // velocity of the move, which the simulation derives from a pose one move behind; it
            // is put at the target after the step. Standing at the target for the whole step
            // instead, it would carry what rests on it a further step's travel, so a rider would
            // float that far above a moving lift and be thrown up when it stops.
            const btTransform from = b->rigid->getWorldTransform();
            const btTransform to = ComTransform(b->moveTarget, b->com);
            // Mirrors the target about the start. Moving from x = 1.0 to 1.1 puts the earlier pose
            // at 0.9, and turning from 10 to 15 degrees puts it at 5; over 0.02 s Bullet reads 5
            // m/s from the 0.1 m between the earlier and the current pose.
            const btQuaternion rotation =
                (from.getRotation() * to.getRotation().inverse() * from.getRotation()).normalized();
            b->rigid->setInterpolationWorldTransform(
                btTransform(rotation, from.getOrigin() * 2 - to.getOrigin()));
        }
    }
    for (ColliderState* c : colliders_) {
        if (!c->object)
            continue;
        if (c->collider->GetSceneObject().Layer() != c->layer) {
            UpdateColliderObject(*c);
            if (c->inWorld) {
                dynamics_->removeCollisionObject(c->object.get());
                dynamics_->addCollisionObject(c->object.get());
            }
            continue;
        }
        if (ChainHash(&c->collider->GetTransform()) != c->poseHash)
            UpdateColliderObject(*c);
    }
}

// Writes the simulated poses to the transforms in depth order, parents first. alpha is the share
// of a step still unsimulated: 0.005 s of 0.02 s gives 0.25, so an interpolated body is shown a
// quarter of the way from the previous pose to the new one.
void PhysicsWorld::SyncToTransforms(double remainingTime, float dt) {
    const float alpha =
        dt > 0.0f ? std::clamp(static_cast<float>(remainingTime / dt), 0.0f, 1.0f) : 1.0f;
    for (BodyState* b : bodies_) {
        RigidBody& rb = *b->body;
        btRigidBody& r = *b->rigid;
        Transform& t = rb.GetTransform();
        if (b->kinematic) {
            // The target is reached only now, after the step used the move as a velocity; a
            // kinematic body without one keeps its place, and its transform is not written.
            if (b->hasMoveTarget) {
                b->hasMoveTarget = false;
                const btTransform to = ComTransform(b->moveTarget, b->com);
                r.setWorldTransform(to);
                r.setInterpolationWorldTransform(to);
                if (b->inWorld)
                    dynamics_->updateSingleAabb(&r);
                t.SetPositionAndRotation(b->moveTarget.position, b->moveTarget.rotation);
                // Read back instead of copied from the target: passing through the parents can
                // round the pose, and SyncFromTransforms compares the transform with lastPose.
                b->lastPose = TransformPose(t);
                b->poseHash = ChainHash(&t);
                b->stepPose = b->prevStepPose = b->lastGoodPose = b->moveTarget;
            }
            continue;
        }
        // The broadphase drops bodies whose bounds overflow: that is leaving finite space too.
        const bool dropped = r.getActivationState() == DISABLE_SIMULATION;
        // A sleeping body is skipped once its transform shows the last step's pose. An
        // interpolated one may have fallen asleep while shown between two poses and needs another
        // pass to arrive.
        if (!dropped && !r.isActive() && b->lastPose == b->stepPose)
            continue;
        Pose pose = BodyPose(*b);
        const bool finite = IsFinite(pose.position) && IsFinite(pose.rotation) &&
                            IsFinite(FromBt(r.getLinearVelocity())) &&
                            IsFinite(FromBt(r.getAngularVelocity()));
        if (dropped || !finite || std::fabs(pose.position.x) > MAX_COORDINATE ||
            std::fabs(pose.position.y) > MAX_COORDINATE ||
            std::fabs(pose.position.z) > MAX_COORDINATE) {
            // A body that keeps leaving (a broken setting pushing it every step) is reported the
            // 1st, 10th, 100th, ... time, not every frame.
            if (++b->leftFiniteSpace == b->nextReport) {
                b->nextReport = b->nextReport >= 1000000000u ? ~0u : b->nextReport * 10u;
                DebugLog::Error("RigidBody on \"" + rb.GetSceneObject().Path() +
                                "\" left finite space; stopped at its last good pose" +
                                (b->leftFiniteSpace > 1
                                     ? " (" + std::to_string(b->leftFiniteSpace) + " times)"
                                     : std::string()));
            }
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
            r.clearForces();
            // Forced, because Bullet leaves DISABLE_SIMULATION in place on an ordinary state
            // change and the body would stay frozen.
            r.forceActivationState(ACTIVE_TAG);
            TeleportBody(*b, b->lastGoodPose);
            t.SetPositionAndRotation(b->lastGoodPose.position, b->lastGoodPose.rotation);
            b->lastPose = TransformPose(t);
            b->poseHash = ChainHash(&t);
            continue;
        }
        const float maxW = rb.maxAngularVelocity_;
        const btVector3 av = r.getAngularVelocity();
        if (av.length2() > maxW * maxW)
            r.setAngularVelocity(av * (maxW / av.length()));
        pose.rotation = pose.rotation.Normalized();
        b->prevStepPose = b->stepPose;
        b->stepPose = pose;
        b->lastGoodPose = pose;
        // Interpolation touches the transform alone; the Bullet body keeps the simulated pose.
        // lastPose and poseHash record what is shown, so the next sync does not take the blended
        // pose for a move by the game.
        Pose shown = pose;
        if (rb.interpolation_ == RigidbodyInterpolation::Interpolate) {
            shown.position = Vector3::LerpUnclamped(b->prevStepPose.position, pose.position, alpha);
            shown.rotation = Quaternion::Slerp(b->prevStepPose.rotation, pose.rotation, alpha);
        }
        t.SetPositionAndRotation(shown.position, shown.rotation);
        b->lastPose = TransformPose(t);
        b->poseHash = ChainHash(&t);
    }
    // Triggers riding on bodies follow them (their transforms moved with the hierarchy).
    for (BodyState* b : bodies_) {
        for (ColliderState* c : b->triggers)
            UpdateColliderObject(*c);
    }
}

// Moves interpolated bodies on in frames between steps. It blends the two stored step poses again
// with a larger alpha and leaves the rigid body alone: with a 0.02 s step, 0.005 s left shows a
// quarter of the way and 0.015 s three quarters.
void PhysicsWorld::UpdateInterpolation(double remainingTime, float fixedDelta) {
    if (fixedDelta <= 0.0f || remainingTime + 1e-7 >= fixedDelta)
        return;  // a step runs this frame and updates the poses itself
    CompactBodies();
    const float alpha = std::clamp(static_cast<float>(remainingTime / fixedDelta), 0.0f, 1.0f);
    for (BodyState* b : bodies_) {
        RigidBody& rb = *b->body;
        if (b->kinematic || rb.interpolation_ != RigidbodyInterpolation::Interpolate)
            continue;
        if (ChainHash(&rb.GetTransform()) != b->poseHash)
            continue;  // moved by the game: the next step teleports it
        Transform& t = rb.GetTransform();
        t.SetPositionAndRotation(
            Vector3::LerpUnclamped(b->prevStepPose.position, b->stepPose.position, alpha),
            Quaternion::Slerp(b->prevStepPose.rotation, b->stepPose.rotation, alpha));
        b->lastPose = TransformPose(t);
        b->poseHash = ChainHash(&t);
    }
}

// Polls the active scene and compares with the world's own copies, so a changed setting or another
// active scene takes effect at the next step without a notification. Without a current world the
// old settings stay.
void PhysicsWorld::ApplySceneSettings() {
    CompactColliders();
    if (!World::HasCurrent())
        return;
    const SceneSettings& settings = World::Current().Scenes().ActiveScene().Settings();
    bool matrixChanged = false;
    for (std::size_t i = 0; i < 32; ++i) {
        matrixChanged = matrixChanged || layerMatrix_[i] != settings.collisionMatrix[i];
        layerMatrix_[i] = settings.collisionMatrix[i];
    }
    if (matrixChanged) {
        // Pairs were filtered with the old matrix: let the broadphase find them again.
        for (BodyState* b : bodies_) {
            // Queued for the Flush that follows in Step, where RebuildBody re-inserts it. The
            // objects below are re-added at once, with the new matrix already in layerMatrix_.
            b->reinsert = true;
            QueueDirty(*b);
        }
        for (ColliderState* c : colliders_) {
            if (c->object && c->inWorld) {
                dynamics_->removeCollisionObject(c->object.get());
                dynamics_->addCollisionObject(c->object.get());
            }
        }
    }
    // Non-finite gravity is left out and the last good value stays. Bodies carry their own
    // gravity, so each one is updated besides the world.
    if (!(settings.gravity == gravity_) && IsFinite(settings.gravity)) {
        gravity_ = settings.gravity;
        dynamics_->setGravity(ToBt(gravity_));
        for (BodyState* b : bodies_)
            BodySettingsChanged(*b);
    }
}

// Wakes the collider's object and the ones it shares contact manifolds with, and combines the
// materials of their contact points again. For a solid on a body that means the whole body's
// manifolds, not just those of the one collider.
void PhysicsWorld::WakeTouching(ColliderState& c) {
    const btCollisionObject* object = c.object ? c.object.get()
                                      : c.body
                                          ? static_cast<btCollisionObject*>(c.body->rigid.get())
                                          : nullptr;
    if (object == nullptr)
        return;
    // A body wakes its whole island; a static collider is in none, so wake what rests on it.
    // Contact points the narrow phase keeps without refreshing them would hold on to the old
    // friction for a while: combine them anew.
    const_cast<btCollisionObject*>(object)->activate(true);
    if (!manifoldIndexValid_) {
        // Once per pass: each collider then visits its own manifolds, in the dispatcher's order.
        manifoldIndex_.clear();
        const int manifolds = dispatcher_->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
            // A manifold is listed under both of its objects. After sorting, the entries of one
            // object are adjacent, and a search for (object, -1) lands on the first, because
            // manifold indices start at 0. Two boxes on a floor in manifolds 0 and 1 give the
            // floor the entries 0 and 1.
            manifoldIndex_.emplace_back(m->getBody0(), i);
            if (m->getBody1() != m->getBody0())
                manifoldIndex_.emplace_back(m->getBody1(), i);
        }
        std::sort(manifoldIndex_.begin(), manifoldIndex_.end());
        manifoldIndexValid_ = true;
    }
    for (auto it = std::lower_bound(manifoldIndex_.begin(), manifoldIndex_.end(),
                                    std::pair<const btCollisionObject*, int>{object, -1});
         it != manifoldIndex_.end() && it->first == object; ++it) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(it->second);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const_cast<btCollisionObject*>(o0 == object ? o1 : o0)->activate(true);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            CombineMaterials(p, ResolveCollider(o0, nullptr, p.m_index0), o0,
                             ResolveCollider(o1, nullptr, p.m_index1), o1);
        }
    }
}

void PhysicsWorld::WakeOnMaterialChanges() {
    CompactColliders();
    // Waking and combining materials leave the manifolds as they are: one index serves the pass.
    manifoldIndexValid_ = false;
    for (ColliderState* c : colliders_) {
        const PhysicMaterial* m = c->collider->SharedMaterial().get();
        const PhysicMaterial& used = m != nullptr ? *m : PhysicMaterial::Default();
        // Bit patterns are compared, not floats: NaN never equals itself, so a float comparison
        // would report such a material and wake its neighbours at each step.
        const MaterialValues values{std::bit_cast<std::uint32_t>(used.staticFriction),
                                    std::bit_cast<std::uint32_t>(used.dynamicFriction),
                                    std::bit_cast<std::uint32_t>(used.bounciness),
                                    static_cast<int>(used.frictionCombine),
                                    static_cast<int>(used.bounceCombine)};
        if (c->materialKnown && m == c->materialSeen && values == c->materialValues)
            continue;
        // At first sight there is no older value to replace, so a bad material is reported but
        // nothing is woken.
        const bool first = !c->materialKnown;
        c->materialKnown = true;
        c->materialSeen = m;
        c->materialValues = values;
        if (!std::isfinite(used.staticFriction) || !std::isfinite(used.dynamicFriction) ||
            !std::isfinite(used.bounciness) || used.staticFriction < 0 ||
            used.dynamicFriction < 0) {
            DebugLog::Error("PhysicMaterial \"" + used.name + "\" on \"" +
                            c->collider->GetSceneObject().Path() +
                            "\": friction and bounciness must be finite and >= 0; a non-finite "
                            "value gives its contacts the default friction and no bounce, a "
                            "negative friction counts as 0");
        }
        if (!first)
            WakeTouching(*c);
    }
    manifoldIndexValid_ = false;
}

void PhysicsWorld::Step(float dt, double remainingTime) {
    // The negated test also catches NaN, which fails the comparison; isfinite then stops infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    CompactBodies();
    ApplySceneSettings();
    if (dt != lastDt_) {
        lastDt_ = dt;
        for (BodyState* b : bodies_)
            ApplyDamping(*b);
    }
    // Flushed before the sync, so that teleports and kinematic moves work with the current centre
    // of mass.
    Flush();
    SyncFromTransforms();
    Flush();  // layer changes found by the sync
    if (jointSettingsDirty_) {
        // The flush built every changed joint (a build applies its settings), so this takes
        // them all and nothing waits after it.
        jointSettingsDirty_ = false;
        for (JointState* j : joints_) {
            if (j->settingsDirty && !j->dirty)
                ApplyJointSettings(*j);
        }
    }
    WakeOnMaterialChanges();
    UpdateWheels(dt);
    for (BodyState* b : bodies_) {
        btVector3 v = b->rigid->getLinearVelocity();
        // What the solver sees first: this step's gravity is already in the velocity.
        if (!b->kinematic && b->body->useGravity_ && b->rigid->isActive())
            v += b->rigid->getGravity() * dt;
        b->preStepVelocity = FromBt(v);
        if (b->sweptSteps > 0) {
            --b->sweptSteps;
            if (b->sweptVelocity.SqrMagnitude() > b->preStepVelocity.SqrMagnitude())
                b->preStepVelocity = b->sweptVelocity;
        }
        b->preStepTransform = b->rigid->getWorldTransform();
    }
    // Zero substeps makes Bullet advance by dt in one step, without its own time accumulator;
    // splitting time into fixed steps is the caller's part.
    dynamics_->stepSimulation(dt, 0, dt);
    ReportRefusedPairs();
    ClampFastMotion();
    // Poses reach the transforms before contacts are delivered, so a handler that looks at an
    // object finds what this step wrote.
    SyncToTransforms(remainingTime, dt);
    GatherContacts();
    // Comes last, as handlers may remove colliders; RemoveCollider keeps such records in
    // graveyard_ while delivering_ is set.
    DeliverContacts();
}

}  // namespace engine::detail
