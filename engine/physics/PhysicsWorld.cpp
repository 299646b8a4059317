#include "engine/physics/bullet/PhysicsWorld.h"

#include <cmath>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"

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

Pose BodyPose(const BodyState&) {
    return {};
}
float HingeAngle(const JointState&) {
    return 0;
}
float HingeSpeed(const JointState&) {
    return 0;
}

PhysicsWorld::PhysicsWorld() {}
PhysicsWorld::~PhysicsWorld() {}
void PhysicsWorld::AddBody(RigidBody&) {}
void PhysicsWorld::RemoveBody(RigidBody&) {}
void PhysicsWorld::BodyMassChanged(BodyState&) {}
void PhysicsWorld::BodySettingsChanged(BodyState&) {}
void PhysicsWorld::BodyKinematicChanged(BodyState&) {}
void PhysicsWorld::TeleportBody(BodyState&, const Pose&) {}
void PhysicsWorld::AddCollider(Collider&) {}
void PhysicsWorld::RemoveCollider(Collider&) {}
void PhysicsWorld::ColliderShapeChanged(ColliderState&) {}
void PhysicsWorld::ColliderTriggerChanged(Collider&) {}
void PhysicsWorld::AddJoint(Joint&) {}
void PhysicsWorld::RemoveJoint(Joint&) {}
void PhysicsWorld::AddWheel(WheelCollider&) {}
void PhysicsWorld::RemoveWheel(WheelCollider&) {}
void PhysicsWorld::Flush() {}
void PhysicsWorld::Step(float, double) {}
void PhysicsWorld::UpdateInterpolation(double, float) {}
bool PhysicsWorld::RayNearest(const Vector3&, const Vector3&, float, std::uint32_t, bool,
                              RaycastHit*, const BodyState*) {
    return false;
}
int PhysicsWorld::RayAll(const Vector3&, const Vector3&, float, std::uint32_t, bool,
                         std::vector<RaycastHit>&) {
    return 0;
}
bool PhysicsWorld::Sweep(const btConvexShape&, const btTransform&, const Vector3&, float,
                         std::uint32_t, bool, RaycastHit*, std::vector<RaycastHit>*,
                         const Vector3&) {
    return false;
}
int PhysicsWorld::Overlap(const btCollisionShape&, const btTransform&, std::uint32_t, bool,
                          std::vector<Collider*>&) {
    return 0;
}
bool PhysicsWorld::RayAgainst(const ColliderState&, const Vector3&, const Vector3&, float,
                              RaycastHit&) {
    return false;
}
bool PhysicsWorld::HitTriggers(QueryTriggerInteraction) const {
    return false;
}

}  // namespace engine::detail
