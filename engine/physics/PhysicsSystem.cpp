/*
 * Connects the engine's frame callbacks to one detail::PhysicsWorld. The constructor stores the
 * instance in current, through which Instance, Get and the detail accessors find it; Get adds a
 * system to the world when there is none. One system may exist at a time, so the old one has to be
 * destroyed before the next is constructed.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsSystem* current = nullptr;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::PhysicsWorld>()) {
    assert(current == nullptr && "one PhysicsSystem at a time");
    current = this;
}

PhysicsSystem::~PhysicsSystem() {
    world_.reset();
    current = nullptr;
}

PhysicsSystem* PhysicsSystem::Instance() {
    return current;
}

PhysicsSystem& PhysicsSystem::Get() {
    if (current == nullptr)
        World::Current().AddSystem<PhysicsSystem>();
    return *current;
}

void PhysicsSystem::BeginFrame() {
    const TimeState& time = World::Current().TimeData();
    // With gameTime 1.03, fixedTime 1.02 and a 0.02 s step, 0.01 s is not yet simulated: half a
    // step.
    world_->UpdateInterpolation(time.gameTime - time.fixedTime, time.fixedDeltaTime);
}

void PhysicsSystem::PhysicsStep(float dt) {
    const TimeState& time = World::Current().TimeData();
    world_->Step(dt, time.gameTime - time.fixedTime);
}

void PhysicsSystem::SceneLoaded(Scene& scene) {
    (void)scene;
    world_->Flush();
}

void PhysicsSystem::WarmUp() {
    world_->WarmUp();
}

int PhysicsSystem::BodyCount() const {
    return world_->BodyCount();
}

int PhysicsSystem::ColliderCount() const {
    return world_->ColliderCount();
}

namespace detail {

PhysicsWorld& CurrentWorld() {
    return PhysicsSystem::Get().Internal();
}

PhysicsWorld* CurrentWorldIfAny() {
    PhysicsSystem* system = PhysicsSystem::Instance();
    return system ? &system->Internal() : nullptr;
}

}  // namespace detail
}  // namespace engine
