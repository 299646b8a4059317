#pragma once
// Internal to engine/physics: the Bullet side of the physics layer. Never include this from a
// public header or from outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelHit.h"
#include "engine/physics/bullet/NearbyLeaves.h"

namespace engine {

class Collider;
class Component;
class SceneObject;
class Joint;
class RigidBody;
class Transform;
class WheelCollider;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);
bool IsFinite(float f);
// Logs "<Type>.<what> on "<object path>"; the value is rejected" as an error.
void ReportRejected(const Component& component, const char* type, const char* what);

// A pose of a scene object in world space.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};

// What the broadphase pair filter reads of one collision object, so that a filter call (every
// pair of overlapping objects, on every insert and bounds change) reads one record per side. The
// world keeps them in one array (an object's user index 2 is its slot) and refreshes one whenever
// an input changes: the body's solids, layer and kind, the collider's body, trigger flag, layer
// and trigger group.
struct PairFilter {
    const struct BodyState* body = nullptr;  // what it moves with; null for static geometry
    std::uint64_t group = 0;                 // trigger group (a body's: the one all solids share)
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;   // has a body that is not kinematic
    bool pairable = false;  // a body without solids pairs with nothing
};

// What a btCollisionObject's user pointer leads to.
struct ObjectOwner {
    enum class Kind { Body, Collider };
    Kind kind;
    struct BodyState* body = nullptr;
    struct ColliderState* collider = nullptr;
};

// The parts of a material that contacts read, to notice changes between steps. Floats are kept
// as their bits, so that a NaN compares equal to itself and is reported once.
struct MaterialValues {
    std::uint32_t staticFriction = 0;
    std::uint32_t dynamicFriction = 0;
    std::uint32_t bounciness = 0;
    int frictionCombine = 0;
    int bounceCombine = 0;
    bool operator==(const MaterialValues&) const = default;
};

struct ColliderState {
    Collider* collider = nullptr;
    // What a query hit reads, kept together at the front: the collider's object (its live
    // layer, one load instead of two), whether it is a terrain (upward faces, texture
    // coordinates), and the flags below.
    const SceneObject* sceneObject = nullptr;
    bool terrain = false;
    bool trigger = false;  // how it is built now
    bool concave = false;  // one-sided triangles (mesh, terrain)
    bool removed = false;  // its collider left the simulation (kept until delivery ends)
    std::uint32_t id = 0;  // creation order, for a stable event order
    std::size_t slot = 0;  // index in the world's collider list
    int filterSlot = -1;   // its pair filter record
    struct BodyState* body = nullptr;
    int childIndex = -1;  // in the body's compound; -1 when not in it
    // Shape with the object's scale baked in, in the collider's shape frame.
    std::unique_ptr<btCollisionShape> shape;
    // Own collision object for static and trigger colliders (null while part of a body).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> heights;  // terrain samples in metres (Bullet keeps a pointer)
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    ObjectOwner owner{ObjectOwner::Kind::Collider};
    std::uint64_t poseHash = 0;  // transform chain at the last sync
    bool inWorld = false;
    int layer = 0;         // as filtered in the broadphase
    bool pending = false;  // waiting in the attach list
    bool shapeDirty = true;
    const PhysicMaterial* materialSeen = nullptr;  // material at the last step, and its values
    MaterialValues materialValues;
    bool materialKnown = false;  // looked at once (a new collider wakes nothing)
};

struct BodyState {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* activeShape = nullptr;
    ObjectOwner owner{ObjectOwner::Kind::Body};
    std::vector<ColliderState*> solids;    // child order of the compound
    std::vector<ColliderState*> triggers;  // own objects that follow the body
    std::vector<struct WheelState*> wheels;
    // The joints built on it (either side), so that removing it visits its own joints.
    std::vector<struct JointState*> joints;
    std::size_t slot = 0;       // index in the world's body list
    int filterSlot = -1;        // its pair filter record
    std::size_t dirtySlot = 0;  // index in the dirty list while dirtyQueued
    bool queuedNew = false;     // in the list of bodies added since the last flush
    Vector3 com;                // local centre of mass in use (object frame, unscaled)
    Vector3 inertia{1, 1, 1};   // principal moments in use
    Pose lastPose;              // what the object's transform showed after the last sync
    std::uint64_t poseHash = 0;
    Pose prevStepPose;  // the last two simulated poses, for interpolation
    Pose stepPose;
    Pose lastGoodPose;
    Vector3 preStepVelocity;
    // Swept-motion guard: the centre-of-mass pose before the step, and the motion per step (m)
    // above which the step is swept against static geometry (half the thinnest collider).
    btTransform preStepTransform = btTransform::getIdentity();
    float sweepThreshold = 0.0f;
    // Velocity a swept body arrived at the surface with, before the part going into it was
    // removed: the contacts of the next few steps (it is stopped a little short of the surface,
    // so the touch comes a step or two later) report the impact at this speed, not at what
    // gravity added since.
    Vector3 sweptVelocity;
    int sweptSteps = 0;
    std::uint32_t leftFiniteSpace = 0;  // times it was stopped for leaving finite space
    std::uint32_t nextReport = 1;       // the count at which that is logged next
    bool massDirty = true;
    bool shapeDirty = true;
    bool dirtyQueued = false;
    bool reinsert = false;
    bool inWorld = false;
    bool isNew = true;
    int layer = 0;
    bool kinematic = false;  // as built
    bool hasMoveTarget = false;
    Pose moveTarget;
    int depth = 0;  // in the scene hierarchy, parents first when writing poses
};

struct JointState {
    Joint* joint = nullptr;
    std::uint64_t order = 0;  // creation order: the order of the world's joint list
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
    btTransform frameA = btTransform::getIdentity();  // built frames, before the twist offset
    btTransform frameB = btTransform::getIdentity();
    bool dirty = true;
    bool settingsDirty = true;
    bool pending = false;
    bool warned = false;
    // The world's "some joint changed" flags, so that a flush or a step with nothing changed
    // looks at no joint. Set both through these, never the fields above alone.
    bool* worldDirty = nullptr;
    bool* worldSettingsDirty = nullptr;
    void MarkDirty() {
        dirty = true;
        *worldDirty = true;
    }
    void MarkSettingsDirty() {
        settingsDirty = true;
        *worldSettingsDirty = true;
    }
};

struct WheelState {
    WheelCollider* wheel = nullptr;
    BodyState* body = nullptr;
    float angularVelocity = 0.0f;  // rad/s
    float spinAngle = 0.0f;        // degrees
    float compression = 0.0f;      // metres of travel from full extension
    float lastCompression = 0.0f;
    float sprungMass = 0.0f;
    bool grounded = false;
    bool pending = false;
    WheelHit hit;
    Vector3 worldCenter;  // after travel
    Vector3 origin;       // ray start (world)
    Vector3 lowest;       // end of the suspension ray at the step's start (world)
};

// One collider pair in contact during a step.
struct ContactPair {
    ColliderState* a = nullptr;  // a->id < b->id
    ColliderState* b = nullptr;
    // The two ids, kept when a and b are forgotten (a removed collider), so that the list stays
    // searchable by them.
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    bool trigger = false;
    bool entered = false;  // enter (or stay) delivered
    bool dead = false;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
    Vector3 velocityA;  // pre-solve body velocities
    Vector3 velocityB;
    Vector3 impulseOnA;
    float minDistance = 0.0f;
};

struct RawPoint {
    ColliderState* a;
    ColliderState* b;
    Vector3 point;
    Vector3 normalOnA;  // from b towards a
    float distance;
    float impulse;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyMassChanged(BodyState& body);
    void BodySettingsChanged(BodyState& body);
    void BodyKinematicChanged(BodyState& body);
    void TeleportBody(BodyState& body, const Pose& pose);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderShapeChanged(ColliderState& collider);
    void ColliderTriggerChanged(Collider& collider);
    // Its pairs are filtered again (trigger group changed): detached, its body re-inserted.
    void ColliderFilterChanged(Collider& collider);

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    // Applies pending changes (shapes, mass, membership) so that queries and reads see them.
    void Flush();
    // Reserves, from the bodies, colliders and joints there are now, what steps and queries grow
    // into: Bullet's pair cache and manifold list, the solver's pools, the contact buffers and
    // the query scratch lists. Only ever grows them; the simulation is unchanged.
    void WarmUp();
    // One physics step; remainingTime = game time not yet covered by steps (for interpolation).
    void Step(float dt, double remainingTime);
    void UpdateInterpolation(double remainingTime, float fixedDelta);

    // Queries (see Physics.h for the rules). Directions are unit vectors.
    bool RayNearest(const Vector3& from, const Vector3& dir, float maxDistance, std::uint32_t mask,
                    bool hitTriggers, RaycastHit* hit, const BodyState* ignoreBody = nullptr);
    int RayAll(const Vector3& from, const Vector3& dir, float maxDistance, std::uint32_t mask,
               bool hitTriggers, std::vector<RaycastHit>& hits);
    bool Sweep(const btConvexShape& shape, const btTransform& start, const Vector3& dir,
               float maxDistance, std::uint32_t mask, bool hitTriggers, RaycastHit* nearest,
               std::vector<RaycastHit>* all, const Vector3& reportedStart);
    int Overlap(const btCollisionShape& shape, const btTransform& pose, std::uint32_t mask,
                bool hitTriggers, std::vector<Collider*>& results);
    bool RayAgainst(const ColliderState& collider, const Vector3& from, const Vector3& dir,
                    float maxDistance, RaycastHit& hit);

    bool HitTriggers(QueryTriggerInteraction rule) const;
    // Whether a query with these settings may look at a collision object at all.
    bool QueryAccepts(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers,
                      const BodyState* ignoreBody) const;
    // Whether a found collider passes the mask (its object's layer) and trigger rule.
    static bool ColliderAccepts(const ColliderState& collider, std::uint32_t mask,
                                bool hitTriggers);
    // Which collider a contact or query hit belongs to.
    static ColliderState* ResolveCollider(const btCollisionObject* object,
                                          const btCollisionShape* shape, int childIndex);
    // Whether the broadphase should pair two objects (layers, triggers, body kinds).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Pair budget (PhysicsWorldPairBudget.cpp): past MAX_BODY_PAIRS broadphase pairs, new pairs
    // between two bodies are refused; past MAX_PAIRS, every new pair.
    static constexpr int MAX_BODY_PAIRS = 65536;
    static constexpr int MAX_PAIRS = 131072;
    bool PairFitsBudget(const btCollisionObject* a, const btCollisionObject* b) const;
    // World transform of a collider's shape.
    btTransform ShapeWorldTransform(const ColliderState& collider) const;

    int BodyCount() const { return static_cast<int>(bodies_.size() - bodyHoles_); }
    int ColliderCount() const { return static_cast<int>(colliders_.size() - colliderHoles_); }
    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    // Layer matrix row in use this step.
    std::uint32_t LayerRow(int layer) const {
        return layerMatrix_[static_cast<std::size_t>(layer)];
    }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    // The dispatcher's capsule-triangle test (Bullet's arithmetic, inlined queries).
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangle_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<BodyState*> bodies_;  // parents before children; null where a removed one was
    std::size_t bodyHoles_ = 0;       // until compacted (CompactBodies)
    std::vector<ColliderState*> colliders_;  // null where a removed one was, until compacted
    std::size_t colliderHoles_ = 0;
    std::vector<JointState*> joints_;
    std::vector<WheelState*> wheels_;
    std::vector<BodyState*> dirtyBodies_;
    std::vector<BodyState*> newBodies_;
    std::vector<ColliderState*> pendingColliders_;
    std::vector<ColliderState*> dirtyShapes_;
    std::uint32_t nextColliderId_ = 1;
    std::uint64_t nextJointOrder_ = 0;
    std::vector<PairFilter> pairFilters_;  // by filter slot
    std::vector<int> freePairFilters_;
    std::uint32_t layerMatrix_[32];
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    float lastDt_ = 0.02f;
    bool bodiesUnsorted_ = false;
    bool jointsDirty_ = false;         // a joint waits to be built (or a body came)
    bool jointSettingsDirty_ = false;  // a joint's settings wait to be applied
    bool wheelsPending_ = false;       // a wheel looks for its body

    // Contacts of the previous and the current step, sorted by collider ids.
    std::vector<ContactPair> previous_;
    std::vector<ContactPair> current_;
    std::vector<ContactPoint> points_;
    std::vector<ContactPoint> scratchPoints_;
    std::vector<RawPoint> raw_;
    bool delivering_ = false;
    std::vector<std::unique_ptr<ColliderState>> graveyard_;  // removed while delivering
    // Where each collider's pairs sit in previous_ or current_: (collider id, position) for
    // both sides of every pair, sorted. Built when a collider first ends its contacts after the
    // list changed, so that ending one collider's contacts costs its own pairs and tearing a
    // scene down is linear.
    struct PairIndex {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        bool valid = false;
    };
    PairIndex previousIndex_;
    PairIndex currentIndex_;
    // The manifolds of each collision object ((object, manifold index), sorted), built by the
    // first WakeTouching of a WakeOnMaterialChanges pass and dropped at its end.
    std::vector<std::pair<const btCollisionObject*, int>> manifoldIndex_;
    bool manifoldIndexValid_ = false;
    std::vector<ColliderState*> overlapScratch_;
    // The broadphase's leaves near the last queries, which the next queries there walk instead of
    // its trees (the same leaves in the same order).
    NearbyLeaves nearby_;
    // Pairs the budget refused since the last report, and how often that was reported.
    struct PairBudget {
        std::uint64_t refusedThisStep = 0;
        std::uint32_t stepsRefused = 0;
        std::uint32_t nextReport = 1;
        std::string example;  // the first refused pair of a step that is reported
    };
    mutable PairBudget pairBudget_;
    std::vector<Collider*> componentScratch_;
    btManifoldArray manifoldScratch_;  // the manifolds of a resized collider's pairs

    void InsertObject(btCollisionObject& object, bool isBody);
    void RemoveObject(btCollisionObject& object, bool isBody);
    void CreateBody(BodyState& body);
    void RebuildBody(BodyState& body);
    void BuildShape(ColliderState& collider);
    void ShapeResized(ColliderState& collider);
    void ForgetContactPoints(btCollisionObject* object);
    void AttachCollider(ColliderState& collider);
    void DetachCollider(ColliderState& collider);
    void QueueDirty(BodyState& body);
    void QueueCollider(ColliderState& collider);
    // Recompute the pair filter's records (a body's also refreshes its trigger colliders').
    void RefreshPairFilter(BodyState& body);
    void RefreshPairFilter(ColliderState& collider);
    int AllocatePairFilter();
    // The record of a collision object in the world (not a query probe).
    const PairFilter& FilterOf(const btCollisionObject& object) const {
        return pairFilters_[static_cast<std::size_t>(object.getUserIndex2())];
    }
    void SyncFromTransforms();
    void SyncToTransforms(double remainingTime, float dt);
    void UpdateColliderObject(ColliderState& collider);
    void BuildJoint(JointState& joint);
    void ApplyJointSettings(JointState& joint);
    void DropConstraint(JointState& joint);
    void UpdateWheels(float dt);
    // Stops fast bodies where their step's motion first meets static geometry (terrain, static
    // colliders, kinematic bodies), so that nothing passes through a surface in one step.
    void ClampFastMotion();
    float SweepFraction(BodyState& body, const btVector3& motion, btVector3& normal);
    void UpdateSprungMasses(BodyState& body);
    void GatherContacts();
    void DeliverContacts();
    void EndContactsOf(ColliderState& collider);
    // The positions of `id`'s pairs in `list`, ascending (builds `index` when it is stale).
    std::span<const std::pair<std::uint32_t, std::uint32_t>> PairsOf(
        PairIndex& index, const std::vector<ContactPair>& list, std::uint32_t id);
    void Deliver(const ContactPair& pair, int phase, bool skipA, bool skipB);
    void DeliverSide(ColliderState& self, ColliderState& other, int phase, bool trigger,
                     const Collision& collision);
    // Logs the pairs the budget refused since the last call (rate-limited) and starts a new count.
    void ReportRefusedPairs();
    void ApplySceneSettings();
    // Wakes what touches a collider whose material (or its values) changed since the last step,
    // so that a sleeping body feels the new friction in the next step.
    void WakeOnMaterialChanges();
    void WakeTouching(ColliderState& collider);
    void ApplyDamping(BodyState& body);
    bool Listens(const ColliderState& collider) const;
    void SortBodies();
    // Drops the holes removed colliders left in colliders_ (every loop over it starts so).
    void CompactColliders();
    // Closes the holes removed bodies left in the body list, keeping its order.
    void CompactBodies();
};

// Inline: contacts and queries ask this for every point.
inline ColliderState* PhysicsWorld::ResolveCollider(const btCollisionObject* object,
                                                    const btCollisionShape* shape, int childIndex) {
    if (object == nullptr)
        return nullptr;
    const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (owner == nullptr)
        return nullptr;
    if (owner->kind == ObjectOwner::Kind::Collider)
        return owner->collider;
    BodyState* body = owner->body;
    if (body->solids.empty())
        return nullptr;
    if (shape != nullptr && shape->getUserPointer() != nullptr) {
        auto* c = static_cast<ColliderState*>(shape->getUserPointer());
        if (c->body == body)
            return c;
    }
    if (body->activeShape != body->compound.get())
        return body->solids.front();
    if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
        return body->solids[static_cast<std::size_t>(childIndex)];
    return body->solids.front();
}

// Sets a contact point's friction and bounce from the materials of its two colliders (either
// may be null: the default material).
void CombineMaterials(btManifoldPoint& cp, const ColliderState* a, const btCollisionObject* oa,
                      const ColliderState* b, const btCollisionObject* ob);

// The collision dispatcher and solver of a world: Bullet's, plus the reserving WarmUp does.
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration& config);
std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver();

// Pose of a body's object from the simulation.
Pose BodyPose(const BodyState& body);
// Hinge angle from the rest pose (radians) and its rate (rad/s).
float HingeAngle(const JointState& joint);
float HingeSpeed(const JointState& joint);

// The world of the current PhysicsSystem (added when missing).
PhysicsWorld& CurrentWorld();
PhysicsWorld* CurrentWorldIfAny();

}  // namespace detail
}  // namespace engine
