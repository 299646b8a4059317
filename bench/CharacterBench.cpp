// Cost of one character per frame, physics step included: 100 characters walking with input over a
// heightfield course with stairs, ours (TPController on a dynamic body) against Bullet's own
// btKinematicCharacterController stepping 100 characters over the same geometry. Prints the ratio
// ours / theirs at the end (the goal is at most 1).
//
// BM_TPControllerWithExtras runs the same characters with foot, look and hand IK (two stand-in
// foot bones, an IK pass on the animator layer) and footsteps by physics material (silent audio
// backend; the course's colliders share one material): its difference to BM_TPController is what
// the extras cost. Bullet's controller has no counterpart of them.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/character/CharacterIKSystem.h"
#include "game/character/FootstepProperties.h"
#include "game/character/SimpleFootstepSystem.h"
#include "game/character/StandaloneController.h"
#include "game/character/TPController.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int CHARACTERS = 100;
constexpr int FRAMES = 600;  // 10 s at 60 Hz: every character stays on the course
constexpr float FRAME = 1.0f / 60.0f;
constexpr float STEP = 0.02f;
constexpr float RADIUS = 0.3f;
constexpr float HEIGHT = 1.8f;
constexpr float WALK = 3.0f;  // m/s, the run velocity both kinds move at

// Course: a 200 m square heightfield of gentle hills (up to 0.6 m) with flights of stairs
// (0.15 m rises, 0.3 m treads) across the characters' paths.
constexpr int RESOLUTION = 101;
constexpr float TERRAIN_SIZE = 200.0f;
constexpr float TERRAIN_HEIGHT = 0.6f;

float HeightSample(int x, int z) {
    return 0.5f + 0.25f * std::sin(x * 0.21f) + 0.25f * std::cos(z * 0.17f);
}

struct Stair {
    Vector3 center;
    Vector3 size;
};

std::vector<Stair> Stairs() {
    std::vector<Stair> stairs;
    for (int flight = 0; flight < 4; ++flight) {
        const float z0 = -20.0f + 12.0f * flight;
        for (int i = 0; i < 6; ++i) {
            // Each tread a block from 1 m below the ground up to its top.
            const float top = 0.3f + 0.15f * (i + 1);
            stairs.push_back(
                {{0.0f, (top - 1.0f) * 0.5f, z0 + 0.3f * i + 0.15f}, {60.0f, top + 1.0f, 0.3f}});
        }
    }
    return stairs;
}

Vector3 StartPosition(int i) {
    return {-22.5f + 5.0f * (i % 10), 3.0f, -40.0f + 3.0f * (i / 10)};
}

struct Measurement {
    double secondsPerCharacterFrame = 0.0;
};
Measurement ours;
Measurement theirs;

// --- Ours ---------------------------------------------------------------------------------------

// Our course and 100 characters. With `controllers` off the capsules are plain bodies pushed at
// the same velocity each frame: what the physics scene alone costs.
void RunOurs(benchmark::State& state, bool controllers, bool extras, Measurement& out) {
    engine::World world;
    auto& input = world.AddSystem<engine::InputSystem>();
    auto& script = input.AddSource<engine::ScriptedInputSource>();
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimationSystem>();
    if (extras)
        world.AddSystem<engine::AudioSystem>(engine::AudioOutput::Silent);
    engine::Scene& scene = world.Scenes().ActiveScene();
    // Every surface of the course sounds the same (one material, one surface).
    auto ground = std::make_shared<engine::PhysicMaterial>("Ground");
    auto surfaces = std::make_shared<Tarnwick::Runtime::FootstepProperties>();
    std::vector<engine::AudioClipRef> clips;
    for (int i = 0; i < 4; ++i)
        clips.push_back(engine::AudioClip::Create("Step", std::vector<float>(2205, 0.1f), 44100));
    surfaces->SetProperties({{ground, nullptr, clips, {clips[0]}, {clips[1]}}});

    engine::SceneObject& terrain = scene.CreateObject("Terrain");
    terrain.GetTransform().SetPosition({-TERRAIN_SIZE / 2, 0, -TERRAIN_SIZE / 2});
    std::vector<float> heights;
    for (int z = 0; z < RESOLUTION; ++z)
        for (int x = 0; x < RESOLUTION; ++x)
            heights.push_back(HeightSample(x, z));
    auto& terrainCollider = terrain.AddComponent<engine::TerrainCollider>();
    terrainCollider.SetHeights(RESOLUTION, RESOLUTION, heights,
                               {TERRAIN_SIZE, TERRAIN_HEIGHT, TERRAIN_SIZE});
    terrainCollider.SetSharedMaterial(ground);
    for (const Stair& s : Stairs()) {
        engine::SceneObject& step = scene.CreateObject("Stair");
        step.GetTransform().SetPosition(s.center);
        auto& box = step.AddComponent<engine::BoxCollider>();
        box.SetSize(s.size);
        box.SetSharedMaterial(ground);
    }
    scene.CreateObject("Input").AddComponent<Tarnwick::Runtime::StandaloneController>();

    auto controller = std::make_shared<engine::AnimatorController>("Bench");
    for (const char* name : {"Speed", "Direction", "GroundDistance", "VerticalVelocity"})
        controller->AddFloat(name);
    controller->AddInt("MoveAmount");
    controller->AddBool("IsGrounded");
    controller->AddBool("IsCrouching");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Locomotion");
    layer.AddState("Jump");
    layer.AddState("JumpMove");
    layer.iKPass = extras;

    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < CHARACTERS; ++i) {
        world.DeferActivation(true);
        engine::SceneObject& player = scene.CreateObject("Player");
        player.SetLayer(21);
        player.GetTransform().SetPosition(StartPosition(i));
        auto& body = player.AddComponent<engine::RigidBody>();
        body.SetMass(70.0f);
        body.SetConstraints(engine::FREEZE_ROTATION);
        bodies.push_back(&body);
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(RADIUS);
        capsule.SetHeight(HEIGHT);
        capsule.SetCenter({0, HEIGHT / 2, 0});
        if (controllers) {
            player.AddComponent<engine::Animator>().SetController(controller);
            player.AddComponent<Tarnwick::Runtime::TPController>().SetLocomotionType(
                Tarnwick::Runtime::LocomotionType::Free);
        }
        if (controllers && extras) {
            auto& ik = player.AddComponent<Tarnwick::Runtime::CharacterIKSystem>();
            for (float side : {-1.0f, 1.0f}) {
                engine::SceneObject& foot = scene.CreateObject("Foot");
                foot.GetTransform().SetParent(&player.GetTransform(), false);
                foot.GetTransform().SetLocalPosition({0.09f * side, 0.1f, 0.0f});
                if (side < 0)
                    ik.SetLeftFoot(&foot.GetTransform());
                else
                    ik.SetRightFoot(&foot.GetTransform());
            }
            player.AddComponent<engine::AudioSource>().SetPlayOnCreate(false);
            player.AddComponent<Tarnwick::Runtime::SimpleFootstepSystem>().SetFootstepProperties(
                surfaces);
        }
        world.DeferActivation(false);
    }
    // Full forward input at the run velocity (m = 1, no sprint).
    script.SetAxis("Vertical", 1.0f);
    auto push = [&] {
        if (controllers)
            return;
        for (engine::RigidBody* body : bodies) {
            const Vector3 v = body->Velocity();
            body->SetVelocity({0.0f, v.y, WALK});
        }
    };
    // Warm-up; with the extras long enough for every audio source to have played (their voice
    // lists have grown to what they hold at once).
    const int warmUp = extras ? 120 : 30;
    for (int i = 0; i < warmUp; ++i) {
        push();
        world.Step(FRAME);
    }

    double seconds = 0.0;
    long frames = 0;
    const long allocationsBefore = tarnwick::bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        push();
        world.Step(FRAME);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const long allocations = tarnwick::bench::AllocationCount() - allocationsBefore;
    out.secondsPerCharacterFrame = seconds / (static_cast<double>(frames) * CHARACTERS);
    state.counters["us_per_character_frame"] = out.secondsPerCharacterFrame * 1e6;
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

Measurement bodiesOnly;
Measurement withExtras;

void BM_TPController(benchmark::State& state) {
    RunOurs(state, true, false, ours);
}
BENCHMARK(BM_TPController)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_TPControllerWithExtras(benchmark::State& state) {
    RunOurs(state, true, true, withExtras);
}
BENCHMARK(BM_TPControllerWithExtras)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_BodiesWithoutController(benchmark::State& state) {
    RunOurs(state, false, false, bodiesOnly);
}
BENCHMARK(BM_BodiesWithoutController)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// --- Theirs -------------------------------------------------------------------------------------

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

void BM_BulletKinematicCharacter(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});

    // The same heightfield: Bullet centres it on its origin between min and max height.
    std::vector<float> heights;
    for (int z = 0; z < RESOLUTION; ++z)
        for (int x = 0; x < RESOLUTION; ++x)
            heights.push_back(HeightSample(x, z) * TERRAIN_HEIGHT);
    btHeightfieldTerrainShape terrainShape(RESOLUTION, RESOLUTION, heights.data(), 1.0f, 0.0f,
                                           TERRAIN_HEIGHT, 1, PHY_FLOAT, false);
    const float cell = TERRAIN_SIZE / (RESOLUTION - 1);
    terrainShape.setLocalScaling({cell, 1.0f, cell});
    btCollisionObject terrainObject;
    terrainObject.setCollisionShape(&terrainShape);
    btTransform terrainPose;
    terrainPose.setIdentity();
    terrainPose.setOrigin({0, TERRAIN_HEIGHT / 2, 0});
    terrainObject.setWorldTransform(terrainPose);
    world.addCollisionObject(&terrainObject, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    std::vector<std::unique_ptr<btBoxShape>> stairShapes;
    std::vector<std::unique_ptr<btCollisionObject>> stairObjects;
    for (const Stair& s : Stairs()) {
        stairShapes.push_back(std::make_unique<btBoxShape>(Bt(s.size * 0.5f)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(stairShapes.back().get());
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(Bt(s.center));
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        stairObjects.push_back(std::move(object));
    }

    // Same capsule: radius 0.3, 1.8 m tip to tip (btCapsuleShape takes the cylinder part).
    btCapsuleShape capsule(RADIUS, HEIGHT - 2 * RADIUS);
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> characters;
    for (int i = 0; i < CHARACTERS; ++i) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(Bt(StartPosition(i) + Vector3{0, HEIGHT / 2, 0}));
        ghost->setWorldTransform(pose);
        ghost->setCollisionShape(&capsule);
        ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        auto character = std::make_unique<btKinematicCharacterController>(
            ghost.get(), &capsule, 0.35f, btVector3(0, 1, 0));
        character->setMaxSlope(btRadians(45.0f));
        world.addCollisionObject(
            ghost.get(), btBroadphaseProxy::CharacterFilter,
            btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
        world.addAction(character.get());
        // Walk direction is the displacement per internal step.
        character->setWalkDirection(btVector3(0, 0, WALK * STEP));
        ghosts.push_back(std::move(ghost));
        characters.push_back(std::move(character));
    }
    for (int i = 0; i < 30; ++i)
        world.stepSimulation(FRAME, 8, STEP);

    double seconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.stepSimulation(FRAME, 8, STEP);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    theirs.secondsPerCharacterFrame = seconds / (static_cast<double>(frames) * CHARACTERS);
    state.counters["us_per_character_frame"] = theirs.secondsPerCharacterFrame * 1e6;

    for (auto& character : characters)
        world.removeAction(character.get());
    for (auto& ghost : ghosts)
        world.removeCollisionObject(ghost.get());
    for (auto& object : stairObjects)
        world.removeCollisionObject(object.get());
    world.removeCollisionObject(&terrainObject);
}
BENCHMARK(BM_BulletKinematicCharacter)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ours.secondsPerCharacterFrame > 0 && theirs.secondsPerCharacterFrame > 0) {
        std::printf(
            "per character per frame: ours %.2f us, btKinematicCharacterController %.2f us\n",
            ours.secondsPerCharacterFrame * 1e6, theirs.secondsPerCharacterFrame * 1e6);
        std::printf("ratio (ours / theirs): %.3f\n",
                    ours.secondsPerCharacterFrame / theirs.secondsPerCharacterFrame);
        if (withExtras.secondsPerCharacterFrame > 0)
            std::printf(
                "with IK and footsteps on: %.2f us (the extras: %+.2f us)\n",
                withExtras.secondsPerCharacterFrame * 1e6,
                (withExtras.secondsPerCharacterFrame - ours.secondsPerCharacterFrame) * 1e6);
        if (bodiesOnly.secondsPerCharacterFrame > 0)
            std::printf(
                "of ours, the physics scene alone (bodies pushed, no controller): %.2f us\n",
                bodiesOnly.secondsPerCharacterFrame * 1e6);
    }
    return 0;
}
