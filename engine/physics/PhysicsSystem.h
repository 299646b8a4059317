#pragma once
#include <memory>

#include "engine/core/WorldSystem.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

// The physics scene of a world: owns the simulation, keeps bodies and scene objects in sync and
// delivers contacts. One per world; the first rigid body, collider or query in a world without
// one adds it (Get), so a game needs no set-up beyond the world itself.
//
// Each physics step, in order: collider, body and joint changes are applied; transforms that
// were set since the last step are read (teleports, kinematic motion); wheels apply their forces;
// the simulation advances by dt; dynamic bodies write their poses to their objects; then the
// step's contacts are delivered: trigger and collision enter/stay/exit, once per collider pair,
// pairs in creation order of their colliders, exits last.
class PhysicsSystem final : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The physics system of the current world, or null when there is none yet.
    static PhysicsSystem* Instance();
    // The physics system of the current world, added to it when missing.
    static PhysicsSystem& Get();

    void BeginFrame() override;
    void PhysicsStep(float dt) override;
    void SceneLoaded(Scene& scene) override;
    void WarmUp() override;

    // Bodies and colliders in the simulation (for tests and the debug overlay).
    int BodyCount() const;
    int ColliderCount() const;

    detail::PhysicsWorld& Internal() { return *world_; }

private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
