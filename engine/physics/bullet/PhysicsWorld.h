#pragma once
// Internal to engine/physics: the Bullet side of the physics layer. Never include this from a
// public header or from outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class Collider;
class Component;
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

// What a btCollisionObject's user pointer leads to.
struct ObjectOwner {
    enum class Kind { Body, Collider };
    Kind kind;
    struct BodyState* body = nullptr;
    struct ColliderState* collider = nullptr;
};

struct ColliderState {
    Collider* collider = nullptr;
    std::uint32_t id = 0;  // creation order, for stable event order
    struct BodyState* body = nullptr;
    int childIndex = -1;  // in the body's compound, -1 when not in it
    // Shape in the collider's own frame with its scale; owned here.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> heights;  // metres, terrain only (Bullet keeps a pointer)
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    btTransform shapeOffset = btTransform::getIdentity();  // centre, and terrain's origin shift
    // Own collision object for static and trigger colliders (null when part of a body).
    std::unique_ptr<btCollisionObject> object;
    ObjectOwner owner{ObjectOwner::Kind::Collider};
    std::uint64_t poseHash = 0;  // transform chain at the last sync
    bool inWorld = false;
    bool trigger = false;  // as built
    int layer = 0;         // as filtered in the broadphase
    bool registered = true;
    bool shapeDirty = true;
};

struct BodyState {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* activeShape = nullptr;
    ObjectOwner owner{ObjectOwner::Kind::Body};
    std::vector<ColliderState*> solids;    // in the compound (or the direct shape), child order
    std::vector<ColliderState*> triggers;  // own objects that follow the body
    std::vector<struct WheelState*> wheels;
    Vector3 com;               // local centre of mass in use (unscaled object frame)
    Vector3 inertia{1, 1, 1};  // in use
    Pose lastPose;             // what the object's transform showed after the last sync
    std::uint64_t poseHash = 0;
    Pose prevStepPose;  // for interpolation
    Pose stepPose;
    Vector3 preStepVelocity;
    Vector3 preStepAngularVelocity;
    bool massDirty = true;
    bool shapeDirty = true;
    bool inWorld = false;
    int layer = 0;
    bool kinematic = false;  // as filtered in the broadphase
    bool hasMoveTarget = false;
    Pose moveTarget;
    bool moveTargetRotation = false;
    bool moveTargetPosition = false;
    Pose lastGoodPose;
};

struct JointState {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
    bool dirty = true;
    bool settingsDirty = true;
    bool inWorld = false;
    float angleOffset = 0.0f;  // hinge: angle at the rest pose, radians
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
    WheelHit hit;
    Vector3 worldCenter;  // after travel
    bool registered = true;
};

// One collider pair in contact during a step.
struct ContactPair {
    ColliderState* a = nullptr;  // a->id < b->id
    ColliderState* b = nullptr;
    bool trigger = false;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
    Vector3 velocityA;  // pre-solve body velocities
    Vector3 velocityB;
    Vector3 impulseOnA;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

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

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    // Applies pending changes (shapes, mass, topology) so that queries and reads see them.
    void Flush();
    void Step(float dt, double remainingTime);
    void UpdateInterpolation(double remainingTime, float fixedDelta);

    // Queries (see Physics.h for the rules).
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

    // Which collider a contact or query hit belongs to.
    ColliderState* ResolveCollider(const btCollisionObject* object, const btCollisionShape* shape,
                                   int childIndex) const;

    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }

    // Layer matrix in use this step.
    std::uint32_t LayerRow(int layer) const {
        return layerMatrix_[static_cast<std::size_t>(layer)];
    }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<BodyState*> bodies_;
    std::vector<ColliderState*> colliders_;
    std::vector<JointState*> joints_;
    std::vector<WheelState*> wheels_;
    std::vector<BodyState*> dirtyBodies_;
    std::uint32_t nextColliderId_ = 1;
    std::uint32_t layerMatrix_[32];
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    float lastDt_ = 0.02f;

    // Contacts of the previous and the current step, sorted by (a, b).
    std::vector<ContactPair> previous_;
    std::vector<ContactPair> current_;
    std::vector<ContactPoint> points_;
    std::vector<ContactPoint> scratchPoints_;
    struct RawPoint;
    std::vector<RawPoint>* raw_ = nullptr;
    bool delivering_ = false;
    std::vector<ContactPair> pendingExits_;
    std::vector<const btCollisionObject*> overlapScratch_;
    std::vector<ColliderState*> overlapColliders_;

    friend struct FilterCallback;
    void InsertObject(btCollisionObject& object, bool isBody);
    void RemoveObject(btCollisionObject& object, bool isBody);
    void RebuildBody(BodyState& body);
    void RebuildColliderShape(ColliderState& collider);
    void AttachCollider(ColliderState& collider);
    void DetachCollider(ColliderState& collider);
    void SyncFromTransforms();
    void SyncToTransforms();
    void BuildJoints();
    void UpdateWheels(float dt);
    void GatherContacts();
    void DeliverContacts();
    void EndContactsOf(ColliderState& collider);
    void Deliver(const ContactPair& pair, int phase);
    void ApplySceneSettings();
};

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
