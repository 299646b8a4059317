#pragma once
#include <array>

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
//
// The lift starts, stops and turns round at once. Contact alone would carry a rider up at the
// lift's speed and then throw it on when the lift stops (at 5 m/s more than a metre up), or let
// it fall onto a lift that starts downwards; so whenever the lift's velocity changes, the bodies
// in its trigger volume that move with it (their vertical speed within RIDING_SLACK of the
// lift's) get the same change of vertical velocity, as if the lift had braked or started
// within the step. Bodies that move otherwise (jumping off, falling onto it) are left alone.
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

    // Bodies in the volume that can ride at once; more are carried by contact only.
    static constexpr int MAX_RIDERS = 8;
    // m/s: how far a body's vertical speed may differ from the lift's for it to ride along.
    static constexpr float RIDING_SLACK = 1.0f;

private:
    static bool IsPlayer(const engine::Collider& other);
    // A dynamic body in the volume, with the number of its colliders inside.
    struct Rider {
        engine::Ref<engine::RigidBody> body;
        int colliders = 0;
    };
    void AddRider(engine::RigidBody& rider);
    void RemoveRider(engine::RigidBody& rider);
    void CarryRiders(const engine::Vector3& newVelocity);

    engine::Vector3 basePosition;    // world, m
    engine::Vector3 targetPosition;  // world, m
    float speed = 5.0f;              // m/s
    engine::Vector3 currentTargetPosition;
    engine::Ref<engine::RigidBody> body;
    engine::Vector3 velocity;  // m/s, of the last step's move
    std::array<Rider, MAX_RIDERS> riders;
};

}  // namespace Tarnwick::Runtime
