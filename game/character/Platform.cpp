/*
 * Moves a platform between two positions and carries the bodies standing on it. The trigger
 * callbacks choose the target and keep the rider list; each physics step then moves towards that
 * target and passes the change in vertical velocity on to the riders. The stored velocity links
 * one step to the next, so it must always be the one the riders were last given.
 */
#include "game/character/Platform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/character/TNC.h"

namespace Tarnwick::Runtime {

using engine::Vector3;

void Platform::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    engine::RigidBody* rb = self.GetComponent<engine::RigidBody>();
    if (!rb)
        rb = &self.AddComponent<engine::RigidBody>();
    // Moved by this component only: never by gravity or by what stands on it.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    body = rb;
}

void Platform::OnStart() {
    currentTargetPosition = basePosition;
}

void Platform::OnPhysicsStep() {
    const float dt = engine::Time::FixedDeltaTime();
    const float maxStep = speed * dt;
    engine::RigidBody* rb = body.Get();
    const Vector3 current = rb ? rb->Position() : GetTransform().Position();
    // Arrived: a velocity of zero takes back the vertical speed the riders were given on the way.
    if (current == currentTargetPosition) {
        CarryRiders(Vector3::zero);
        return;
    }
    // At 2 m/s and a step of 0.02 s this moves at most 0.04 m and does not pass the target.
    const Vector3 next = Vector3::MoveTowards(current, currentTargetPosition, maxStep);
    CarryRiders(dt > 0.0f ? (next - current) / dt : Vector3::zero);
    if (rb && rb->IsKinematic() && rb->Enabled())
        rb->MovePosition(next);  // with the matching velocity, which carries the riders
    else
        GetTransform().SetPosition(next);
}

void Platform::CarryRiders(const Vector3& newVelocity) {
    // Only the change is handed on, since riders keep what they already have. Starting upwards at
    // 2 m/s adds 2 once, steady motion adds 0, and stopping adds -2.
    const float change = newVelocity.y - velocity.y;
    if (change != 0.0f) {
        for (Rider& rider : riders) {
            engine::RigidBody* b = rider.body.Get();
            if (!b || b->IsKinematic())
                continue;
            Vector3 v = b->Velocity();
            // Compared with the platform's old velocity, which is why the field is updated after
            // the loop. A body moving differently, such as one in mid-jump, is left alone.
            if (engine::Mathf::Abs(v.y - velocity.y) > RIDING_SLACK)
                continue;
            v.y += change;
            b->SetVelocity(v);
        }
    }
    velocity = newVelocity;
}

void Platform::AddRider(engine::RigidBody& rider) {
    Rider* free = nullptr;
    // The search goes on past a free slot, because the body may already be listed further along.
    // Colliders are counted per body: one with two colliders enters twice and stays a rider until
    // both have left. With no free slot the body is not recorded.
    for (Rider& r : riders) {
        if (r.body.Get() == &rider) {
            ++r.colliders;
            return;
        }
        if (!free && (!r.body || r.colliders <= 0))
            free = &r;
    }
    if (free) {
        free->body.Reset(&rider);
        free->colliders = 1;
    }
}

void Platform::RemoveRider(engine::RigidBody& rider) {
    for (Rider& r : riders) {
        // The count drops only for the matching body, as && evaluates the decrement last.
        if (r.body.Get() == &rider && --r.colliders <= 0) {
            r.body.Reset();
            r.colliders = 0;
        }
    }
}

bool Platform::IsPlayer(const engine::Collider& other) {
    return other.GetSceneObject().CompareTag(TNC::PLAYER);
}

void Platform::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other))
        currentTargetPosition = targetPosition;
    // Kinematic bodies (a ragdoll's bones while animated) move by themselves.
    engine::RigidBody* rider = other.AttachedRigidbody();
    if (rider && rider != body.Get() && !rider->IsKinematic())
        AddRider(*rider);
}

void Platform::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other))
        currentTargetPosition = basePosition;
    // No kinematic check here, unlike on entry: a body that became kinematic while aboard must
    // still be removed.
    if (engine::RigidBody* rider = other.AttachedRigidbody(); rider && rider != body.Get())
        RemoveRider(*rider);
}

void Platform::Describe(engine::TypeBuilder<Platform>& type) {
    using P = Platform;
    type.Setting("basePosition", &P::basePosition).Unit("m");
    type.Setting("targetPosition", &P::targetPosition).Unit("m");
    type.Setting("speed", &P::speed).Unit("m/s").Range(0, 1000);
    type.State("currentTargetPosition", &P::currentTargetPosition).Unit("m");
}

}  // namespace Tarnwick::Runtime
