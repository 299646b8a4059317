#pragma once
// A test course built in code for the character controller, on the real physics engine: flat
// ground, ramps, steps, walls, a low ceiling and a high ledge, each in a lane of its own along x,
// and a character rig (rigid body, capsule, animator, controller) with a scripted input source.

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/character/StandaloneController.h"
#include "game/character/TPController.h"

namespace course {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::Runtime::LocomotionType;
using Tarnwick::Runtime::TPController;

constexpr float RADIUS = 0.3f;  // m
constexpr float HEIGHT = 1.8f;  // m
constexpr int PLAYER_LAYER = 21;
constexpr float RAMP_LENGTH = 12.0f;  // m along the slope

// Lanes (x of each piece's centre line).
constexpr float FLAT = 0.0f;
constexpr float STEP_03 = -20.0f;
constexpr float STEP_05 = -30.0f;
constexpr float WALL = -40.0f;
constexpr float WALL_50 = -50.0f;
constexpr float CEILING = -60.0f;
constexpr float LEDGE = 80.0f;
constexpr float CEILING_BOTTOM = 1.5f;  // m above the ground
constexpr float LEDGE_TOP = 12.0f;      // m
constexpr float LEDGE_EDGE_Z = 3.0f;
constexpr float STEP_FRONT_Z = 3.0f;
constexpr float WALL_FACE_Z = 0.4f;  // the walls' faces are 0.4 m ahead of z = 0

// x of the ramp of 30, 46, 47, 60 or 86 degrees.
inline float RampLane(float degrees) {
    if (degrees < 40.0f)
        return 20.0f;
    if (degrees < 46.5f)
        return 30.0f;
    if (degrees < 50.0f)
        return 40.0f;
    if (degrees < 70.0f)
        return 50.0f;
    return 60.0f;
}

// Height of the ramp surface of `degrees` at z (the ramp rises along +z from (lane, 0, 0)).
inline float RampSurfaceY(float degrees, float z) {
    return z * std::tan(degrees * engine::Mathf::Deg2Rad);
}

// Height of the feet above the ramp surface below them when the capsule rests on it.
inline float RestingLift(float degrees) {
    return RADIUS * (1.0f / std::cos(degrees * engine::Mathf::Deg2Rad) - 1.0f);
}

inline engine::SceneObject& Box(engine::Scene& scene, const std::string& name, Vector3 center,
                                Vector3 size, Quaternion rotation = Quaternion::identity) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetPositionAndRotation(center, rotation);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}

inline void BuildCourse(engine::Scene& scene) {
    Box(scene, "Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (float degrees : {30.0f, 46.0f, 47.0f, 60.0f, 86.0f}) {
        const float a = degrees * engine::Mathf::Deg2Rad;
        const Quaternion rotation = Quaternion::Euler(-degrees, 0, 0);
        const Vector3 normal = rotation * Vector3::up;
        const Vector3 surfaceMid{RampLane(degrees), 0.5f * RAMP_LENGTH * std::sin(a),
                                 0.5f * RAMP_LENGTH * std::cos(a)};
        Box(scene, "Ramp" + std::to_string(static_cast<int>(degrees)), surfaceMid - normal * 0.5f,
            {4, 1, RAMP_LENGTH}, rotation);
    }
    Box(scene, "Step03", {STEP_03, 0.15f, STEP_FRONT_Z + 3}, {4, 0.3f, 6});
    Box(scene, "Step05", {STEP_05, 0.25f, STEP_FRONT_Z + 3}, {4, 0.5f, 6});
    Box(scene, "Wall", {WALL, 1.5f, WALL_FACE_Z + 0.5f}, {6, 3, 1});
    {
        const Quaternion rotation = Quaternion::Euler(0, 50, 0);
        const Vector3 faceNormal = rotation * Vector3::back;
        Box(scene, "Wall50", Vector3{WALL_50, 1.5f, WALL_FACE_Z} - faceNormal * 0.5f, {8, 3, 1},
            rotation);
    }
    Box(scene, "Ceiling", {CEILING, CEILING_BOTTOM + 0.5f, 0}, {6, 1, 6});
    Box(scene, "Ledge", {LEDGE, LEDGE_TOP * 0.5f, 0}, {6, LEDGE_TOP, 2 * LEDGE_EDGE_Z});
}

// Parameters and states the controller and its animator feed use; no clips, so no root motion.
inline std::shared_ptr<engine::AnimatorController> MakeAnimatorController() {
    auto controller = std::make_shared<engine::AnimatorController>("CharacterTest");
    controller->AddFloat("Speed");
    controller->AddFloat("Direction");
    controller->AddFloat("GroundDistance");
    controller->AddInt("MoveAmount");
    controller->AddFloat("VerticalVelocity");
    controller->AddBool("IsGrounded");
    controller->AddBool("IsCrouching");
    engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.AddState("Locomotion");
    layer.AddState("Jump");
    layer.AddState("JumpMove");
    return controller;
}

// A world with input, physics and animation, the course, an input source and one character.
struct Rig {
    engine::World world;
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::ScriptedInputSource& script = input.AddSource<engine::ScriptedInputSource>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::SceneObject* player = nullptr;
    TPController* controller = nullptr;
    engine::RigidBody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Animator* animator = nullptr;
    float frameDelta = 1.0f / 60.0f;

    // A character made elsewhere (the humanoid template) on the same course: `makePlayer`
    // builds it; its parts are looked up.
    explicit Rig(const std::function<engine::SceneObject&()>& makePlayer) {
        SetUpCourse();
        player = &makePlayer();
        controller = player->GetComponent<TPController>();
        body = player->GetComponent<engine::RigidBody>();
        capsule = player->GetComponent<engine::CapsuleCollider>();
        animator = player->GetComponent<engine::Animator>();
    }

    explicit Rig(Vector3 start = Vector3::zero, LocomotionType style = LocomotionType::Free,
                 float yawDegrees = 0.0f) {
        engine::Scene& scene = SetUpCourse();

        world.DeferActivation(true);
        player = &scene.CreateObject("Player");
        player->SetLayer(PLAYER_LAYER);
        player->SetTag("Player");
        player->GetTransform().SetPositionAndRotation(start, Quaternion::Euler(0, yawDegrees, 0));
        body = &player->AddComponent<engine::RigidBody>();
        body->SetMass(70.0f);
        body->SetConstraints(engine::FREEZE_ROTATION);
        capsule = &player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(RADIUS);
        capsule->SetHeight(HEIGHT);
        capsule->SetCenter({0, HEIGHT * 0.5f, 0});
        animator = &player->AddComponent<engine::Animator>();
        animator->SetController(MakeAnimatorController());
        controller = &player->AddComponent<TPController>();
        controller->SetLocomotionType(style);
        world.DeferActivation(false);
    }

    engine::Scene& SetUpCourse() {
        engine::Scene& scene = world.Scenes().ActiveScene();
        BuildCourse(scene);
        scene.CreateObject("Input").AddComponent<Tarnwick::Runtime::StandaloneController>();
        return scene;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(frameDelta);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / frameDelta))); }

    void Axis(std::string_view name, float value) { script.SetAxis(std::string(name), value); }
    void Press(std::string_view button) { script.ButtonDown(std::string(button)); }
    void Release(std::string_view button) { script.ButtonUp(std::string(button)); }
    // Press and release, each seen in a frame of its own.
    void Tap(std::string_view button) {
        Press(button);
        Frames(1);
        Release(button);
        Frames(1);
    }

    Vector3 Position() const { return player->GetTransform().Position(); }
    Vector3 Velocity() const { return body->Velocity(); }
    float HorizontalSpeed() const {
        Vector3 v = body->Velocity();
        v.y = 0;
        return v.Magnitude();
    }
    // Moves the character (and its body) to `position`, keeping its velocity.
    void Teleport(Vector3 position) { player->GetTransform().SetPosition(position); }
};

}  // namespace course
