// Cost of one character per frame, physics step included: 100 characters walking with input over a
// heightfield course with stairs, ours (TPController on a dynamic body) against Bullet's own
// btKinematicCharacterController stepping 100 characters over the same geometry.
//
// What is kept the same on both sides, so the ratio means something:
// - the world: the same heightfield (same samples, size and height range) and the same stair
//   blocks, placed at the same world coordinates;
// - the pose: the same upright capsule (radius 0.3 m, 1.8 m tip to tip) starting at the same
//   places, feet on the ground. Bullet's controller turns its ghost by 90 degrees in its
//   constructor (its default is Z-up), so the ghost's pose is set again after constructing it;
//   the run aborts unless every Bullet capsule stands upright with its feet on the ground;
// - the step rate: frames of 0.02 s, so each frame is exactly one physics step and both
//   controllers run their logic at 50 Hz;
// - the clock: one process, one loop advancing ours one frame and then theirs one frame, each
//   timed on its own, so machine drift lands on both sides alike.
//
// What still differs (the work each side does per frame):
// - ours moves a dynamic rigid body through the constraint solver (contacts, friction, gravity);
//   Bullet's moves a kinematic ghost by convex sweeps and pushes itself out of penetrations;
// - ours probes the ground with a ray plus a sphere sweep, casts wall, step and slide rays, and
//   feeds an animator (parameters and a three-state layer evaluated each frame); Bullet's has no
//   animation and no probes beyond its own sweeps;
// - ours runs the engine's frame (input, start/frame hooks, transform sync between scene and
//   physics); Bullet's is a bare btDiscreteDynamicsWorld;
// - how the same arithmetic is reached: our queries walk a short list of the broadphase leaves
//   near the character instead of the broadphase's trees, and our sphere sweeps against
//   heightfield triangles and our world's capsule-triangle contacts run an inlined copy of
//   Bullet's GJK, and our world's heightfield walks its triangles with the vertices computed
//   inline, leaving out the cells whose triangles the contact test and the sweep would drop
//   first thing (tests compare each with Bullet's own, bit for bit); Bullet's side runs
//   Bullet's code as shipped, its capsule-triangle contacts and heightfield walk included.
//
// BM_TPControllerWithExtras runs the same characters with foot, look and hand IK (two stand-in
// foot bones, an IK pass on the animator layer) and footsteps by physics material (silent audio
// backend; the course's colliders share one material): its difference to ours without extras is
// what the extras cost. BM_BodiesWithoutController pushes plain capsule bodies at the walking
// velocity: what our physics scene alone costs. Both are interleaved with a Bullet side like the
// pair (its figure is not used), so that all our figures are taken under the same conditions.
//
// Goal: ours / theirs <= 0.5 on the interleaved pair.
//
// BM_CharacterScaling/N runs N = 10, 100 and 1 000 of our characters alone on the same course at
// the game's own rates (frames of 1/60 s, physics steps of 0.02 s, so five frames in six step),
// one core, and times every frame: mean and 95th percentile per frame, and the mean per
// character. Goal at 1 000: mean and 95th percentile <= 16 ms.
//
// Each run of ours ends with a state fingerprint: every character's pose, velocity and ground
// probe results after every frame, folded into one hash (outside the timed part). Two builds
// printing the same fingerprints ran the same characters the same way, bit for bit.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr int FRAMES = 500;  // 10 s at 50 Hz: every character stays on the course
constexpr int WARM_UP = 30;
// One frame is one physics step on both sides, so both controllers run their logic at 50 Hz.
constexpr float STEP = 0.02f;
constexpr float FRAME = STEP;
constexpr float RADIUS = 0.3f;
constexpr float HEIGHT = 1.8f;
constexpr float WALK = 3.0f;  // m/s, the run velocity both kinds move at
constexpr double GOAL = 0.5;  // ours / theirs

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

// Where character i starts on the ground plan; its height comes from the ground under it.
Vector3 StartPlan(int i) {
    return {-22.5f + 5.0f * (i % 10), 0.0f, -40.0f + 3.0f * (i / 10)};
}

// The scaling runs' plan: rows of up to 50 characters 2 m apart, rows 2.5 m apart going back
// from z = -40 (1 000 characters fill 20 rows, to z = -87.5), every one on the course for the
// whole run.
constexpr int SCALING_COLUMNS = 50;
Vector3 ScalingPlan(int i, int count) {
    const int columns = count < SCALING_COLUMNS ? count : SCALING_COLUMNS;
    return {-1.0f * static_cast<float>(columns - 1) + 2.0f * static_cast<float>(i % columns), 0.0f,
            -40.0f - 2.5f * static_cast<float>(i / columns)};
}
constexpr int SCALING_FRAMES = 600;  // 10 s at 60 Hz
constexpr int SCALING_WARM_UP = 60;
constexpr float GAME_FRAME = 1.0f / 60.0f;
constexpr double FRAME_GOAL_MS = 16.0;  // at 1 000 characters, mean and 95th percentile

[[noreturn]] void Fail(const char* what, int character, double value) {
    std::fprintf(stderr, "CharacterBench: unfair start: %s (character %d, value %.3f)\n", what,
                 character, value);
    std::abort();
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// --- Theirs -------------------------------------------------------------------------------------

// Bullet's own kinematic character controller on the course. Built first: its static world also
// gives the start heights both sides use.
class TheirSide {
public:
    TheirSide()
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs_);
        world_.setGravity({0, -9.81f, 0});

        // The same heightfield: Bullet centres it on its origin between min and max height.
        for (int z = 0; z < RESOLUTION; ++z)
            for (int x = 0; x < RESOLUTION; ++x)
                heights_.push_back(HeightSample(x, z) * TERRAIN_HEIGHT);
        terrainShape_ = std::make_unique<btHeightfieldTerrainShape>(
            RESOLUTION, RESOLUTION, heights_.data(), 1.0f, 0.0f, TERRAIN_HEIGHT, 1, PHY_FLOAT,
            false);
        const float cell = TERRAIN_SIZE / (RESOLUTION - 1);
        terrainShape_->setLocalScaling({cell, 1.0f, cell});
        terrainObject_.setCollisionShape(terrainShape_.get());
        btTransform terrainPose;
        terrainPose.setIdentity();
        terrainPose.setOrigin({0, TERRAIN_HEIGHT / 2, 0});
        terrainObject_.setWorldTransform(terrainPose);
        world_.addCollisionObject(&terrainObject_, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        for (const Stair& s : Stairs()) {
            stairShapes_.push_back(std::make_unique<btBoxShape>(Bt(s.size * 0.5f)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(stairShapes_.back().get());
            btTransform pose;
            pose.setIdentity();
            pose.setOrigin(Bt(s.center));
            object->setWorldTransform(pose);
            world_.addCollisionObject(
                object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            stairObjects_.push_back(std::move(object));
        }
        world_.updateAabbs();
        for (int i = 0; i < CHARACTERS; ++i) {
            Vector3 start = StartPlan(i);
            start.y = GroundHeight(start.x, start.z);
            starts_.push_back(start);
        }
    }

    ~TheirSide() {
        for (auto& character : characters_)
            world_.removeAction(character.get());
        for (auto& ghost : ghosts_)
            world_.removeCollisionObject(ghost.get());
        for (auto& object : stairObjects_)
            world_.removeCollisionObject(object.get());
        world_.removeCollisionObject(&terrainObject_);
    }

    // Feet positions of the characters, on the ground.
    const std::vector<Vector3>& Starts() const { return starts_; }

    // Feet positions on the ground of the scaling runs' plan.
    std::vector<Vector3> ScalingStarts(int count) {
        std::vector<Vector3> starts;
        for (int i = 0; i < count; ++i) {
            Vector3 start = ScalingPlan(i, count);
            start.y = GroundHeight(start.x, start.z);
            starts.push_back(start);
        }
        return starts;
    }

    void AddCharacters() {
        for (int i = 0; i < CHARACTERS; ++i) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            btTransform pose;
            pose.setIdentity();
            pose.setOrigin(Bt(starts_[i] + Vector3{0, HEIGHT / 2, 0}));
            ghost->setCollisionShape(&capsule_);
            ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            auto character = std::make_unique<btKinematicCharacterController>(
                ghost.get(), &capsule_, 0.35f, btVector3(0, 1, 0));
            // The constructor turned the ghost for its Z-up default: stand it up again.
            ghost->setWorldTransform(pose);
            character->setMaxSlope(btRadians(45.0f));
            world_.addCollisionObject(
                ghost.get(), btBroadphaseProxy::CharacterFilter,
                btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
            world_.addAction(character.get());
            // Walk direction is the displacement per internal step.
            character->setWalkDirection(btVector3(0, 0, WALK * STEP));
            ghosts_.push_back(std::move(ghost));
            characters_.push_back(std::move(character));
        }
        CheckPoses();
    }

    void Step() { world_.stepSimulation(FRAME, 1, STEP); }

    // Aborts unless every capsule stands upright (its axis along world Y, its bounds 1.8 m tall)
    // with its feet on the ground under it.
    void CheckPoses() {
        world_.updateAabbs();
        for (int i = 0; i < CHARACTERS; ++i) {
            const btTransform& pose = ghosts_[i]->getWorldTransform();
            const double axisUp = pose.getBasis().getColumn(1).y();
            if (axisUp < 0.999)
                Fail("Bullet capsule not upright (axis . up)", i, axisUp);
            btVector3 min, max;
            ghosts_[i]->getCollisionShape()->getAabb(pose, min, max);
            const double tall = max.y() - min.y();
            if (std::abs(tall - HEIGHT) > 0.05)
                Fail("Bullet capsule bounds not 1.8 m tall", i, tall);
            const float feet = pose.getOrigin().y() - HEIGHT / 2;
            const float ground = GroundHeight(pose.getOrigin().x(), pose.getOrigin().z());
            if (std::abs(feet - ground) > 0.05f)
                Fail("Bullet capsule feet not on the ground (feet - ground, m)", i, feet - ground);
        }
    }

private:
    float GroundHeight(float x, float z) {
        const btVector3 from(x, 20.0f, z);
        const btVector3 to(x, -20.0f, z);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        world_.rayTest(from, to, hit);
        if (!hit.hasHit())
            Fail("no ground under a start", -1, x);
        return hit.m_hitPointWorld.y();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btGhostPairCallback ghostPairs_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<float> heights_;
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape_;
    btCollisionObject terrainObject_;
    std::vector<std::unique_ptr<btBoxShape>> stairShapes_;
    std::vector<std::unique_ptr<btCollisionObject>> stairObjects_;
    // Same capsule: radius 0.3, 1.8 m tip to tip (btCapsuleShape takes the cylinder part).
    btCapsuleShape capsule_{RADIUS, HEIGHT - 2 * RADIUS};
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts_;
    std::vector<std::unique_ptr<btKinematicCharacterController>> characters_;
    std::vector<Vector3> starts_;
};

// --- Ours ---------------------------------------------------------------------------------------

// Our course and characters. With `controllers` off the capsules are plain bodies pushed at the
// walking velocity each frame: what the physics scene alone costs.
class OurSide {
public:
    OurSide(const std::vector<Vector3>& starts, bool controllers, bool extras)
        : controllers_(controllers) {
        auto& input = world_.AddSystem<engine::InputSystem>();
        auto& script = input.AddSource<engine::ScriptedInputSource>();
        world_.AddSystem<engine::PhysicsSystem>();
        world_.AddSystem<engine::AnimationSystem>();
        if (extras)
            world_.AddSystem<engine::AudioSystem>(engine::AudioOutput::Silent);
        engine::Scene& scene = world_.Scenes().ActiveScene();
        // Every surface of the course sounds the same (one material, one surface).
        auto ground = std::make_shared<engine::PhysicMaterial>("Ground");
        auto surfaces = std::make_shared<Tarnwick::Runtime::FootstepProperties>();
        std::vector<engine::AudioClipRef> clips;
        for (int i = 0; i < 4; ++i)
            clips.push_back(
                engine::AudioClip::Create("Step", std::vector<float>(2205, 0.1f), 44100));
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

        for (const Vector3& start : starts) {
            world_.DeferActivation(true);
            engine::SceneObject& player = scene.CreateObject("Player");
            player.SetLayer(21);
            player.GetTransform().SetPosition(start);
            auto& body = player.AddComponent<engine::RigidBody>();
            body.SetMass(70.0f);
            body.SetConstraints(engine::FREEZE_ROTATION);
            bodies_.push_back(&body);
            auto& capsule = player.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(RADIUS);
            capsule.SetHeight(HEIGHT);
            capsule.SetCenter({0, HEIGHT / 2, 0});
            if (controllers) {
                player.AddComponent<engine::Animator>().SetController(controller);
                auto& tpc = player.AddComponent<Tarnwick::Runtime::TPController>();
                tpc.SetLocomotionType(Tarnwick::Runtime::LocomotionType::Free);
                characters_.push_back(&tpc);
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
                player.AddComponent<Tarnwick::Runtime::SimpleFootstepSystem>()
                    .SetFootstepProperties(surfaces);
            }
            world_.DeferActivation(false);
        }
        // Full forward input at the run velocity (m = 1, no sprint).
        script.SetAxis("Vertical", 1.0f);
        world_.WarmUp();  // what loading a scene runs: buffers sized from the scene
    }

    void Step() { Step(FRAME); }
    void Step(float frame) {
        if (!controllers_) {
            for (engine::RigidBody* body : bodies_) {
                const Vector3 v = body->Velocity();
                body->SetVelocity({0.0f, v.y, WALK});
            }
        }
        world_.Step(frame);
    }

    // Folds every character's state after a frame into `hash` (FNV-1a over the bits): the pose,
    // velocity and what the ground probes found. Equal prints of two builds mean the same
    // behaviour frame by frame; run outside the timed part.
    void Fingerprint(std::uint64_t& hash) const {
        auto fold = [&hash](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        auto vector = [&fold](const Vector3& v) {
            const float f[3] = {v.x, v.y, v.z};
            fold(f, sizeof f);
        };
        for (const engine::RigidBody* body : bodies_) {
            vector(body->Position());
            vector(body->Velocity());
        }
        for (const Tarnwick::Runtime::TPController* c : characters_) {
            const engine::Quaternion q = c->GetCharacterTransform().Rotation();
            const float state[6] = {
                c->GetGroundDistance(), c->GetVerticalVelocity(), c->GetSpeed(), q.x, q.y, q.w};
            fold(state, sizeof state);
            const bool flags[3] = {c->IsGrounded(), c->IsSliding(), c->IsJumping()};
            fold(flags, sizeof flags);
            const engine::RaycastHit& hit = c->GetGroundHit();
            vector(hit.point);
            vector(hit.normal);
            fold(&hit.distance, sizeof hit.distance);
            fold(&hit.triangleIndex, sizeof hit.triangleIndex);
        }
    }

private:
    bool controllers_;
    std::vector<Tarnwick::Runtime::TPController*> characters_;
    engine::World world_;
    std::vector<engine::RigidBody*> bodies_;
};

struct Measurement {
    double secondsPerCharacterFrame = 0.0;
};
Measurement ours;
Measurement theirs;
Measurement bodiesOnly;
Measurement withExtras;

// Each run's state fingerprint (see OurSide::Fingerprint), printed at the end.
struct Fingerprint {
    const char* name;
    long characters;
    std::uint64_t hash;
};
std::vector<Fingerprint> fingerprints;
constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;

// Both sides built on the same course, then stepped interleaved frame by frame, each timed on its
// own. Every figure of ours comes from such a run, so that all of them share the same conditions
// (the two worlds take turns in the caches).
void RunPair(benchmark::State& state, const char* name, bool controllers, bool extras,
             Measurement& outOurs, Measurement& outTheirs) {
    TheirSide bullet;
    OurSide tarnwick(bullet.Starts(), controllers, extras);
    bullet.AddCharacters();
    for (int i = 0; i < WARM_UP; ++i) {
        tarnwick.Step();
        bullet.Step();
    }
    // Settled after the warm-up: still upright, feet still on the ground.
    bullet.CheckPoses();

    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long frames = 0;
    tarnwick::bench::SteadyAllocations allocations;
    std::uint64_t hash = FNV_OFFSET;
    for (auto _ : state) {
        allocations.Begin();
        const auto start = std::chrono::steady_clock::now();
        tarnwick.Step();
        oursSeconds += Seconds(start);
        allocations.End();
        tarnwick.Fingerprint(hash);
        const auto middle = std::chrono::steady_clock::now();
        bullet.Step();
        theirsSeconds += Seconds(middle);
        ++frames;
    }
    const double perCharacterFrame = static_cast<double>(frames) * CHARACTERS;
    outOurs.secondsPerCharacterFrame = oursSeconds / perCharacterFrame;
    outTheirs.secondsPerCharacterFrame = theirsSeconds / perCharacterFrame;
    state.counters["ours_us_per_character_frame"] = outOurs.secondsPerCharacterFrame * 1e6;
    state.counters["theirs_us_per_character_frame"] = outTheirs.secondsPerCharacterFrame * 1e6;
    state.counters["ratio"] = outOurs.secondsPerCharacterFrame / outTheirs.secondsPerCharacterFrame;
    allocations.Report(state, name);
    fingerprints.push_back({name, CHARACTERS, hash});
}

// The fair pair: the ratio against the goal.
void BM_TPControllerVsBullet(benchmark::State& state) {
    RunPair(state, "BM_TPControllerVsBullet", true, false, ours, theirs);
}
BENCHMARK(BM_TPControllerVsBullet)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_TPControllerWithExtras(benchmark::State& state) {
    Measurement bullet;
    RunPair(state, "BM_TPControllerWithExtras", true, true, withExtras, bullet);
}
BENCHMARK(BM_TPControllerWithExtras)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_BodiesWithoutController(benchmark::State& state) {
    Measurement bullet;
    RunPair(state, "BM_BodiesWithoutController", false, false, bodiesOnly, bullet);
}
BENCHMARK(BM_BodiesWithoutController)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// Frame times of our characters alone at the game's rates, per count.
struct Scaling {
    int characters = 0;
    double meanMs = 0.0;
    double p95Ms = 0.0;
};
std::vector<Scaling> scaling;

void BM_CharacterScaling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TheirSide ground;  // only its static world, for the start heights
    OurSide tarnwick(ground.ScalingStarts(count), true, false);
    for (int i = 0; i < SCALING_WARM_UP; ++i)
        tarnwick.Step(GAME_FRAME);
    std::vector<double> frames;
    frames.reserve(SCALING_FRAMES);
    std::uint64_t hash = FNV_OFFSET;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tarnwick.Step(GAME_FRAME);
        frames.push_back(Seconds(start) * 1e3);
        tarnwick.Fingerprint(hash);
    }
    fingerprints.push_back({"BM_CharacterScaling", count, hash});
    double sum = 0.0;
    for (double f : frames)
        sum += f;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    Scaling result;
    result.characters = count;
    result.meanMs = sum / static_cast<double>(frames.size());
    result.p95Ms = sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    scaling.push_back(result);
    state.counters["frame_mean_ms"] = result.meanMs;
    state.counters["frame_p95_ms"] = result.p95Ms;
    state.counters["us_per_character_frame"] = result.meanMs * 1e3 / count;
}
BENCHMARK(BM_CharacterScaling)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(SCALING_FRAMES)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ours.secondsPerCharacterFrame > 0 && theirs.secondsPerCharacterFrame > 0) {
        std::printf(
            "per character per frame (interleaved, 50 Hz): ours %.2f us, "
            "btKinematicCharacterController %.2f us\n",
            ours.secondsPerCharacterFrame * 1e6, theirs.secondsPerCharacterFrame * 1e6);
        const double ratio = ours.secondsPerCharacterFrame / theirs.secondsPerCharacterFrame;
        std::printf("ratio (ours / theirs): %.3f (goal <= %.2f: %s)\n", ratio, GOAL,
                    ratio <= GOAL ? "met" : "not met");
    }
    if (ours.secondsPerCharacterFrame > 0 && withExtras.secondsPerCharacterFrame > 0)
        std::printf("with IK and footsteps on: %.2f us (the extras: %+.2f us)\n",
                    withExtras.secondsPerCharacterFrame * 1e6,
                    (withExtras.secondsPerCharacterFrame - ours.secondsPerCharacterFrame) * 1e6);
    for (const Scaling& r : scaling) {
        std::printf(
            "%5d characters, frames of 1/60 s: mean %.2f ms, 95th percentile %.2f ms "
            "(%.2f us per character)",
            r.characters, r.meanMs, r.p95Ms, r.meanMs * 1e3 / r.characters);
        if (r.characters == 1000)
            std::printf(" (goal <= %.0f ms both: %s)", FRAME_GOAL_MS,
                        r.meanMs <= FRAME_GOAL_MS && r.p95Ms <= FRAME_GOAL_MS ? "met" : "not met");
        std::printf("\n");
    }
    if (bodiesOnly.secondsPerCharacterFrame > 0)
        std::printf("of ours, the physics scene alone (bodies pushed, no controller): %.2f us\n",
                    bodiesOnly.secondsPerCharacterFrame * 1e6);
    // The same prints from two builds: the same character behaviour in every frame.
    for (const Fingerprint& f : fingerprints)
        std::printf("state fingerprint %s/%ld: %016llx\n", f.name, f.characters,
                    static_cast<unsigned long long>(f.hash));
    return 0;
}
