#pragma once

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsSystem.h"

namespace scene_test {

// A world with scripted input and real physics, stepped a frame at a time.
struct SceneRig {
    engine::World world;
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::ScriptedInputSource& script = input.AddSource<engine::ScriptedInputSource>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();

    engine::Scene& Active() { return world.Scenes().ActiveScene(); }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            world.Step(dt);
    }
};

}  // namespace scene_test
