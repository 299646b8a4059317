// Our physics layer against plain Bullet, in the same run on the same scene: 1 000 boxes falling
// onto a height field (time per step) and 10 000 ray casts (time per ray). The fast-box case
// throws the boxes down at 60 m/s: ours sweeps each step's motion (so none passes through the
// terrain); plain Bullet runs once without continuous collision (boxes tunnel, so it does less)
// and once with its own swept-sphere motion clamping, the usual way to stop that. Each benchmark
// steps or casts both worlds in turn and reports ours, plain and ours / plain (target: step
// <= 1.10, ray <= 1.10). Also counts heap allocations made by our side in steady state (should
// be 0). The ray case prints a fingerprint of all its hits, to compare two builds hit for hit.
// What else differs in the work: our terrain is the engine's heightfield shape, whose triangle
// walk computes vertices inline and skips grid cells a contact test drops anyway (the same
// triangles and bits as Bullet's walk); plain Bullet keeps its own btHeightfieldTerrainShape.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnwick::bench::AllocationCount;

constexpr int RESOLUTION = 65;
constexpr float TERRAIN_SIZE = 120.0f;
constexpr float TERRAIN_HEIGHT = 6.0f;
constexpr int BOXES = 1000;
constexpr float STEP = 0.02f;

float HeightAt(int x, int z) {
    return 0.5f +
           0.25f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.25f);
}

engine::Vector3 BoxStart(int i) {
    const int side = 32;
    return {
        -40.0f + 2.5f * static_cast<float>(i % side),
        10.0f + 1.5f * static_cast<float>(i / (side * side)) + 0.37f * static_cast<float>(i % 7),
        -40.0f + 2.5f * static_cast<float>((i / side) % side)};
}

// The scene through our layer.
struct Ours {
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    std::vector<engine::Transform*> boxes;
    explicit Ours(float lift = 0.0f, float speed = 0.0f) {
        std::vector<float> heights;
        for (int z = 0; z < RESOLUTION; ++z)
            for (int x = 0; x < RESOLUTION; ++x)
                heights.push_back(HeightAt(x, z));
        auto& t = engine::SceneObject::Create("Terrain");
        t.GetTransform().SetPosition({-TERRAIN_SIZE * 0.5f, 0, -TERRAIN_SIZE * 0.5f});
        t.AddComponent<engine::TerrainCollider>().SetHeights(
            RESOLUTION, RESOLUTION, heights, {TERRAIN_SIZE, TERRAIN_HEIGHT, TERRAIN_SIZE});
        for (int i = 0; i < BOXES; ++i) {
            auto& o = engine::SceneObject::Create("Box");
            o.GetTransform().SetPosition(BoxStart(i) + engine::Vector3(0, lift, 0));
            o.AddComponent<engine::BoxCollider>();
            o.AddComponent<engine::RigidBody>().SetVelocity({0, -speed, 0});
            boxes.push_back(&o.GetTransform());
        }
        engine::Physics::CheckSphere({0, 100, 0}, 0.1f);  // builds the bodies now
        world.WarmUp();  // what loading a scene runs: buffers sized from the scene
    }
    void Step() { physics.PhysicsStep(STEP); }
};

// The same scene in Bullet alone, with the same settings our layer uses.
struct Plain {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
    std::unique_ptr<btCollisionObject> terrain;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Plain(float lift = 0.0f, float speed = 0.0f, bool ccd = false) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int z = 0; z < RESOLUTION; ++z)
            for (int x = 0; x < RESOLUTION; ++x)
                heights.push_back(HeightAt(x, z) * TERRAIN_HEIGHT);
        float lo = heights[0], hi = heights[0];
        for (float h : heights) {
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        terrainShape = std::make_unique<btHeightfieldTerrainShape>(
            RESOLUTION, RESOLUTION, heights.data(), lo, hi, 1, false);
        const float cell = TERRAIN_SIZE / static_cast<float>(RESOLUTION - 1);
        terrainShape->setLocalScaling(btVector3(cell, 1, cell));
        terrain = std::make_unique<btCollisionObject>();
        terrain->setCollisionShape(terrainShape.get());
        terrain->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * (lo + hi), 0)));
        terrain->setFriction(0.6f);
        world.addCollisionObject(terrain.get());
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * STEP, -1.0f / STEP);
        for (int i = 0; i < BOXES; ++i) {
            const engine::Vector3 p = BoxStart(i);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y + lift, p.z));
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setDamping(0.0f, angularDamping);
            body->setLinearVelocity(btVector3(0, -speed, 0));
            if (ccd) {
                body->setCcdMotionThreshold(0.25f);
                body->setCcdSweptSphereRadius(0.4f);
            }
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    void Step() { world.stepSimulation(STEP, 0, STEP); }
};

// FNV-1a over raw bytes: a fingerprint of every hit field, so that two builds can be compared
// hit for hit (same collider, same distance bits) from their printed lines.
void Mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One iteration = one step of each world, from the same start; 300 steps covers the fall, the
// landing and the pile settling.
void BM_FallingBoxesOnHeightfield(benchmark::State& state) {
    Ours ours;
    Plain plain;
    double oursTime = 0, plainTime = 0;
    long steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        if (steps >= 100)
            allocations += AllocationCount() - before;
        plain.Step();
        auto t2 = Clock::now();
        oursTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
        ++steps;
    }
    state.counters["ours_ms"] = oursTime / static_cast<double>(steps) * 1e3;
    state.counters["plain_ms"] = plainTime / static_cast<double>(steps) * 1e3;
    state.counters["ours/plain"] = oursTime / plainTime;
    state.counters["allocs_after_100_steps"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FallingBoxesOnHeightfield)->Iterations(300)->Unit(benchmark::kMillisecond);

// The boxes thrown down at 60 m/s from 60 m higher: one iteration = one step of each world, the
// 60 steps take them through the fall and the impact.
void BM_FastBoxesOntoHeightfield(benchmark::State& state) {
    constexpr float LIFT = 60.0f;
    constexpr float SPEED = 60.0f;
    Ours ours(LIFT, SPEED);
    Plain plain(LIFT, SPEED, false);
    Plain plainCcd(LIFT, SPEED, true);
    double oursTime = 0, plainTime = 0, ccdTime = 0;
    long steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        plain.Step();
        auto t2 = Clock::now();
        plainCcd.Step();
        auto t3 = Clock::now();
        oursTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
        ccdTime += Seconds(t3 - t2);
        ++steps;
    }
    int below = 0, belowPlain = 0, belowCcd = 0;
    for (const engine::Transform* t : ours.boxes)
        below += t->Position().y < -1.0f ? 1 : 0;
    for (const auto& b : plain.bodies)
        belowPlain += b->getWorldTransform().getOrigin().y() < -1.0f ? 1 : 0;
    for (const auto& b : plainCcd.bodies)
        belowCcd += b->getWorldTransform().getOrigin().y() < -1.0f ? 1 : 0;
    state.counters["ours_ms"] = oursTime / static_cast<double>(steps) * 1e3;
    state.counters["plain_ms"] = plainTime / static_cast<double>(steps) * 1e3;
    state.counters["plain_ccd_ms"] = ccdTime / static_cast<double>(steps) * 1e3;
    state.counters["ours/plain"] = oursTime / plainTime;
    state.counters["ours/plain_ccd"] = oursTime / ccdTime;
    state.counters["through_ours"] = below;
    state.counters["through_plain"] = belowPlain;
    state.counters["through_plain_ccd"] = belowCcd;
}
BENCHMARK(BM_FastBoxesOntoHeightfield)->Iterations(60)->Unit(benchmark::kMillisecond);

// 10 000 downward rays from random points over the settled pile.
void BM_RaycastsOverThePile(benchmark::State& state) {
    Ours ours;
    Plain plain;
    for (int i = 0; i < 200; ++i) {
        ours.Step();
        plain.Step();
    }
    engine::Random random(7);
    std::vector<engine::Vector3> origins;
    for (int i = 0; i < 10000; ++i)
        origins.push_back({random.Range(-50.0f, 50.0f), 30.0f, random.Range(-50.0f, 50.0f)});
    double oursTime = 0, plainTime = 0;
    long rays = 0, oursHits = 0, plainHits = 0, allocations = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const long before = AllocationCount();
        auto t0 = Clock::now();
        for (const engine::Vector3& o : origins)
            oursHits += engine::Physics::Raycast(o, engine::Vector3::down, hit, 60.0f) ? 1 : 0;
        auto t1 = Clock::now();
        allocations += AllocationCount() - before;
        for (const engine::Vector3& o : origins) {
            const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 60.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            plain.world.rayTest(from, to, cb);
            plainHits += cb.hasHit() ? 1 : 0;
        }
        auto t2 = Clock::now();
        oursTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
        rays += static_cast<long>(origins.size());
    }
    state.counters["ours_ns_per_ray"] = oursTime / static_cast<double>(rays) * 1e9;
    state.counters["plain_ns_per_ray"] = plainTime / static_cast<double>(rays) * 1e9;
    state.counters["ours/plain"] = oursTime / plainTime;
    state.counters["hits_ours"] = static_cast<double>(oursHits) / static_cast<double>(rays);
    state.counters["hits_plain"] = static_cast<double>(plainHits) / static_cast<double>(rays);
    state.counters["allocs"] = static_cast<double>(allocations);
    // Untimed, after the timed casts: the fingerprint of every hit of rays and sphere casts
    // (which box or the terrain, point, normal, distance, triangle, texture coordinate).
    std::unordered_map<const engine::Transform*, int> boxIndex;
    for (std::size_t i = 0; i < ours.boxes.size(); ++i)
        boxIndex[ours.boxes[i]] = static_cast<int>(i);
    std::uint64_t fingerprint = 14695981039346656037ull;
    auto mixHit = [&](bool found, const engine::RaycastHit& h) {
        const auto box = found ? boxIndex.find(h.GetTransform()) : boxIndex.end();
        const int which = !found ? -2 : box == boxIndex.end() ? -1 : box->second;
        const float fields[] = {h.point.x,  h.point.y,        h.point.z,
                                h.normal.x, h.normal.y,       h.normal.z,
                                h.distance, h.textureCoord.x, h.textureCoord.y};
        Mix(fingerprint, &which, sizeof which);
        Mix(fingerprint, fields, sizeof fields);
        Mix(fingerprint, &h.triangleIndex, sizeof h.triangleIndex);
    };
    std::vector<engine::RaycastHit> all;
    for (const engine::Vector3& o : origins) {
        mixHit(engine::Physics::Raycast(o, engine::Vector3::down, hit, 60.0f), hit);
        const int count = engine::Physics::RaycastAll({o, engine::Vector3::down}, all, 60.0f);
        Mix(fingerprint, &count, sizeof count);
        for (const engine::RaycastHit& h : all)
            mixHit(true, h);
        // Sweeps take the same hit path.
        mixHit(engine::Physics::SphereCast(o, 0.3f, engine::Vector3::down, hit, 60.0f), hit);
        const int swept =
            engine::Physics::SphereCastAll({o, engine::Vector3::down}, 0.3f, all, 60.0f);
        Mix(fingerprint, &swept, sizeof swept);
        for (const engine::RaycastHit& h : all)
            mixHit(true, h);
    }
    const double ratio = oursTime / plainTime;
    std::printf(
        "BM_RaycastsOverThePile: ours/plain %.3f (goal <= 1.10: %s); hits fingerprint "
        "%016llx over %zu rays\n",
        ratio, ratio <= 1.10 ? "met" : "not met", static_cast<unsigned long long>(fingerprint),
        origins.size());
}
BENCHMARK(BM_RaycastsOverThePile)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
