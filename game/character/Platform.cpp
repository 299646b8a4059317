#include "game/character/Platform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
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
    const float maxStep = speed * engine::Time::FixedDeltaTime();
    engine::RigidBody* rb = body.Get();
    const Vector3 current = rb ? rb->Position() : GetTransform().Position();
    if (current == currentTargetPosition)
        return;
    const Vector3 next = Vector3::MoveTowards(current, currentTargetPosition, maxStep);
    if (rb && rb->IsKinematic() && rb->Enabled())
        rb->MovePosition(next);  // with the matching velocity, which carries the riders
    else
        GetTransform().SetPosition(next);
}

bool Platform::IsPlayer(const engine::Collider& other) {
    return other.GetSceneObject().CompareTag(TNC::PLAYER);
}

void Platform::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other))
        currentTargetPosition = targetPosition;
}

void Platform::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other))
        currentTargetPosition = basePosition;
}

void Platform::Describe(engine::TypeBuilder<Platform>& type) {
    using P = Platform;
    type.Setting("basePosition", &P::basePosition).Unit("m");
    type.Setting("targetPosition", &P::targetPosition).Unit("m");
    type.Setting("speed", &P::speed).Unit("m/s").Range(0, 1000);
    type.State("currentTargetPosition", &P::currentTargetPosition).Unit("m");
}

}  // namespace Tarnwick::Runtime
