#pragma once
// A small world for the body tests, on the real physics engine and the real animator: flat
// ground, a platform to fall from, the input source, an orbit camera and the template's humanoid
// (controller, prepared ragdoll, AdaptiveRagdollSystem, CharacterHealth), stepped at 60 frames
// a second with 50 physics steps.

#include <functional>
#include <string>

#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DebugLog.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/body/AdaptiveRagdollSystem.h"
#include "game/body/CharacterHealth.h"
#include "game/camera/TPCamera.h"
#include "game/character/StandaloneController.h"
#include "game/character/TPController.h"

namespace bodyrig {

using engine::Vector3;
using Tarnwick::Runtime::AdaptiveRagdollSystem;
using Tarnwick::Runtime::CharacterHealth;
using Tarnwick::Runtime::TPCamera;
using Tarnwick::Runtime::TPController;
using State = AdaptiveRagdollSystem::RagdollState;

constexpr float FRAME = 1.0f / 60.0f;

inline engine::SceneObject& Box(engine::Scene& scene, const std::string& name, Vector3 center,
                                Vector3 size) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}

struct Rig {
    engine::World world;
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::ScriptedInputSource& script = input.AddSource<engine::ScriptedInputSource>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::SceneObject* player = nullptr;
    TPController* controller = nullptr;
    AdaptiveRagdollSystem* ragdoll = nullptr;
    CharacterHealth* health = nullptr;
    TPCamera* camera = nullptr;

    // A platform of `platformHeight` m whose top spans z in [-4, 0] (the edge at z = 0), ground
    // at y = 0; the character stands on the platform at z = -1 facing +z.
    explicit Rig(float platformHeight = 6.0f, bool withCamera = true,
                 content::HumanoidOptions options = {}) {
        engine::Scene& scene = world.Scenes().ActiveScene();
        Box(scene, "Ground", {0, -0.5f, 0}, {200, 1, 200});
        if (platformHeight > 0.0f)
            Box(scene, "Platform", {0, platformHeight * 0.5f, -2}, {4, platformHeight, 4});
        scene.CreateObject("Input").AddComponent<Tarnwick::Runtime::StandaloneController>();
        options.visuals = false;
        options.position = {0, platformHeight, -1};
        player = &content::HumanoidTemplate::Build(options, &scene);
        controller = player->GetComponent<TPController>();
        ragdoll = player->GetComponent<AdaptiveRagdollSystem>();
        health = player->GetComponent<CharacterHealth>();
        if (withCamera) {
            engine::SceneObject& cam = scene.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<engine::Camera>();
            camera = &cam.AddComponent<TPCamera>();
            camera->SetTargetController(controller);
        }
    }

    void Frame() { world.Step(FRAME); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    // Steps until `done` holds or `limit` seconds pass; true when it held.
    bool Until(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / FRAME); ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    double Now() const { return engine::Time::GameTime(); }
    State Ragdoll() const { return ragdoll->GetRagdollState(); }
    engine::Transform& Hips() const { return *ragdoll->GetHipsTransform(); }
};

}  // namespace bodyrig
