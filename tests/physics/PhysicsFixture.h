/*
 * Gives physics tests a world with the physics system in it and short calls that put boxes and
 * spheres into it. The body helpers build on Object, which places a new scene object first; the
 * collider and then the body are added to it afterwards. A test sets up its scene with these calls
 * and then moves time on with Run or Steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace tarnwick::test {

// A world with physics and helpers to build small scenes in code. Steps are 0.02 s frames, so
// one frame is one physics step.
struct PhysicsFixture : ::testing::Test {
    // Must stay declared before `physics`, whose initialiser calls into it: members are
    // initialised in the order they are declared.
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();

    static constexpr float STEP = 0.02f;

    engine::SceneObject& Object(const std::string& name, const engine::Vector3& position,
                                const engine::Quaternion& rotation = engine::Quaternion::identity) {
        auto& o = engine::SceneObject::Create(name);
        o.GetTransform().SetPositionAndRotation(position, rotation);
        return o;
    }
    // A static box whose top face is at `top` (centre below it).
    engine::BoxCollider& Ground(const engine::Vector3& size = {40, 1, 40}, float top = 0.0f) {
        // With the default size and top the centre is at 0 - 1 * 0.5 = -0.5, so a unit box placed
        // at y = 0.5 rests on it.
        auto& o = Object("Ground", {0, top - size.y * 0.5f, 0});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    engine::RigidBody& DynamicBox(
        const std::string& name, const engine::Vector3& position,
        const engine::Vector3& size = {1, 1, 1},
        const engine::Quaternion& rotation = engine::Quaternion::identity) {
        auto& o = Object(name, position, rotation);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        return o.AddComponent<engine::RigidBody>();
    }
    engine::RigidBody& DynamicSphere(const std::string& name, const engine::Vector3& position,
                                     float radius = 0.5f) {
        auto& o = Object(name, position);
        o.AddComponent<engine::SphereCollider>().SetRadius(radius);
        return o.AddComponent<engine::RigidBody>();
    }
    void Run(float seconds) { world.Run(seconds, STEP); }
    // Counts whole steps, for tests that expect an event in a particular step; Run takes a time
    // instead.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(STEP);
    }
};

}  // namespace tarnwick::test
