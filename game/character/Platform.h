#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// A lift: moves from basePosition to targetPosition while the player (a collider tagged
// "Player") is in its trigger volume, and back when the player leaves. The object moves as a
// kinematic rigid body, so the physics sees its velocity and what stands on it rides along
// through contact, without sinking into it or being left behind; an object without a body gets
// a kinematic one when created.
class Platform : public engine::Component {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    const engine::Vector3& GetBasePosition() const { return basePosition; }
    void SetBasePosition(const engine::Vector3& value) { basePosition = value; }
    const engine::Vector3& GetTargetPosition() const { return targetPosition; }
    void SetTargetPosition(const engine::Vector3& value) { targetPosition = value; }
    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    const engine::Vector3& GetCurrentTargetPosition() const { return currentTargetPosition; }

    static void Describe(engine::TypeBuilder<Platform>& type);

private:
    static bool IsPlayer(const engine::Collider& other);

    engine::Vector3 basePosition;    // world, m
    engine::Vector3 targetPosition;  // world, m
    float speed = 5.0f;              // m/s
    engine::Vector3 currentTargetPosition;
    engine::Ref<engine::RigidBody> body;
};

}  // namespace Tarnwick::Runtime
