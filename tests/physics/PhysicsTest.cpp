/*
 * Checks the static query calls of Physics (rays, lines, sphere and capsule casts, overlaps) and
 * what their hits report, using real colliders in a scene. SetUp places three thin walls along +X
 * before each test, and the tests then resize them, move them to other layers or add bodies,
 * meshes and terrain. Expected numbers follow from the wall geometry: a wall at x has its faces at
 * x - 0.1 and x + 0.1. The rule on whether queries hit triggers is set through a static call and
 * not through the fixture, so tests that change it put it back to false before they end.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

// Three walls across +X at x = 2, 4 and 6: on layers 0, 8 and a trigger on layer 0.
struct PhysicsQueryTest : PhysicsFixture {
    // The three pointers only refer to components that were added to scene objects; the fixture
    // does not delete them.
    BoxCollider* near_ = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* trigger = nullptr;
    // gtest calls this before every test on a fresh fixture object, so a test may resize a wall or
    // change its layer without affecting the next one.
    void SetUp() override {
        near_ = &Wall("Near", 2.0f, 0);
        middle = &Wall("Middle", 4.0f, 8);
        trigger = &Wall("Trigger", 6.0f, 0);
        trigger->SetIsTrigger(true);
    }
    // Returns the collider by reference so that SetUp can keep its address. The box is 0.2 thick
    // in X and 4 wide in Y and Z, so rays along the X axis meet it well away from its edges.
    BoxCollider& Wall(const char* name, float x, int layer) {
        auto& o = Object(name, {x, 0, 0});
        o.SetLayer(layer);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({0.2f, 4, 4});
        return box;
    }
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestInTheMask) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, 20.0f));
    EXPECT_EQ(hit.collider.Get(), near_);
    // The distance runs to the wall's front face, not its centre: 2 - 0.2 / 2 = 1.9.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.GetSceneObject(), &near_->GetSceneObject());
    // The walls have no rigid body, so the hit names none and its scene object is the collider's
    // own.
    EXPECT_EQ(hit.Rigidbody(), nullptr);
    // A mask holds one bit per layer. Bit 8 alone lets the ray through the near wall on layer 0 to
    // the middle one on layer 8.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, 20.0f, 1u << 8));
    EXPECT_EQ(hit.collider.Get(), middle);
    // 1.5 ends short of the first face at 1.9.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right, hit, 1.5f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::left, hit, 20.0f));
    // The same hit still held the middle wall from the cast before the misses, so this shows that
    // a miss clears it rather than leaving an old result behind.
    EXPECT_EQ(hit.collider.Get(), nullptr);
    // Zero direction and negative lengths find nothing.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::zero, 20.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right, -1.0f));
}

// The two solid walls count under every rule; the trigger adds a third hit only if the query's
// rule, or the scene setting under UseGlobal, lets it in.
TEST_F(PhysicsQueryTest, TriggerRuleAndIgnoreRaycastLayer) {
    std::vector<RaycastHit> hits;
    const Ray ray(Vector3::zero, Vector3::right);
    struct Case {
        QueryTriggerInteraction rule;
        bool sceneHitsTriggers;
        int expected;
    };
    // Ignore and Collide are each paired with the opposite scene setting, to show that an explicit
    // rule overrides it.
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, false, 2},
        {QueryTriggerInteraction::UseGlobal, true, 3},
        {QueryTriggerInteraction::Ignore, true, 2},
        {QueryTriggerInteraction::Collide, false, 3},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.sceneHitsTriggers);
        EXPECT_EQ(Physics::RaycastAll(ray, hits, 20.0f, Physics::ALL_LAYERS, c.rule), c.expected);
    }
    // The counts below should not depend on which row the table happens to end with.
    Physics::SetQueriesHitTriggers(false);
    // Sorted nearest first.
    ASSERT_EQ(Physics::RaycastAll(ray, hits, 20.0f, Physics::ALL_LAYERS,
                                  QueryTriggerInteraction::Collide),
              3);
    EXPECT_EQ(hits[0].collider.Get(), near_);
    EXPECT_EQ(hits[1].collider.Get(), middle);
    EXPECT_EQ(hits[2].collider.Get(), trigger);
    // "Ignore Raycast" is left out by the default mask only.
    middle->GetSceneObject().SetLayer(Physics::IGNORE_RAYCAST_LAYER);
    // The middle wall is now outside the default mask and the trigger is left out by the scene
    // setting, which leaves only the near wall.
    EXPECT_EQ(Physics::RaycastAll(ray, hits, 20.0f), 1);
    // Naming the mask brings the middle wall back; the trigger stays out, because layers and
    // triggers are filtered separately.
    EXPECT_EQ(Physics::RaycastAll(ray, hits, 20.0f, Physics::ALL_LAYERS), 2);
}

// A ray reports a collider where it enters it, so one that starts inside gets no hit from that
// collider on its way out.
TEST_F(PhysicsQueryTest, RayStartingInsideAColliderPassesOutOfIt) {
    near_->SetSize({2, 4, 4});  // now spans x = 1..3
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, Vector3::right, hit, 20.0f, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider.Get(), middle);
    // The line from x = 2 to x = -5 crosses only the near wall's face at x = 1, and does so from
    // within.
    ASSERT_TRUE(Physics::Linecast({2, 0, 0}, {-5, 0, 0}, hit) == false);
    // The same wall is hit when the line starts outside: it enters at x = 1, a distance of 1 from
    // the start.
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {5, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), near_);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, SphereAndCapsuleCasts) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero, 0.5f, Vector3::right, hit, 20.0f));
    EXPECT_EQ(hit.collider.Get(), near_);
    // The distance is how far the sphere's centre travels before its surface touches: 1.9 - 0.5 =
    // 1.4. The hit point lies on the wall itself, at 1.9.
    EXPECT_NEAR(hit.distance, 1.4f, 0.01f);
    EXPECT_NEAR(hit.point.x, 1.9f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    ASSERT_TRUE(
        Physics::CapsuleCast({0, -1, 0}, {0, 1, 0}, 0.25f, Vector3::right, hit, 20.0f, 1u << 8));
    EXPECT_EQ(hit.collider.Get(), middle);
    // The mask skips the near wall, so the capsule stops at the middle one's face less its radius:
    // 3.9 - 0.25 = 3.65.
    EXPECT_NEAR(hit.distance, 3.65f, 0.01f);
    std::vector<RaycastHit> hits;
    EXPECT_EQ(Physics::CapsuleCastAll({0, -1, 0}, {0, 1, 0}, 0.25f, Vector3::right, hits, 20.0f,
                                      Physics::ALL_LAYERS, QueryTriggerInteraction::Collide),
              3);
    // Index 2 is the trigger because the hits come nearest first, as with RaycastAll.
    EXPECT_EQ(hits[2].collider.Get(), trigger);
    // Too short to reach.
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero, 0.5f, Vector3::right, hit, 1.0f));
}

TEST_F(PhysicsQueryTest, ShapeCastStartingInsideIgnoresThatColliderExceptInAll) {
    RaycastHit hit;
    // The sphere at x = 2 overlaps the near wall from the start.
    ASSERT_TRUE(
        Physics::SphereCast({2, 0, 0}, 0.5f, Vector3::right, hit, 20.0f, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider.Get(), middle);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::SphereCastAll(Ray({2, 0, 0}, Vector3::right), 0.5f, hits, 20.0f,
                                     Physics::ALL_LAYERS),
              2);
    // A collider overlapped at the start has no real contact to report. The hit gets distance 0,
    // the sphere's start centre as its point and the reverse of the cast direction as its normal,
    // all compared exactly.
    EXPECT_EQ(hits[0].collider.Get(), near_);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3(2, 0, 0));
    EXPECT_EQ(hits[0].normal, Vector3::left);
    EXPECT_EQ(hits[1].collider.Get(), middle);
}

TEST_F(PhysicsQueryTest, OverlapsWithMasksAndTriggers) {
    std::vector<Collider*> found;
    // The sphere spans x = 1.8 to 4.2, which reaches into the near wall (up to 2.1) and the middle
    // one (from 3.9).
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 1.2f, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 1.2f, found, 1u << 8), 1);
    EXPECT_EQ(found[0], middle);
    // With radius 0.5 it spans 2.5 to 3.5 and fits in the gap between the two walls.
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.5f, found), 0);
    // The size argument is half extents: 5 - 1.2 to 5 + 1.2 covers x = 3.8 to 6.2 and touches the
    // middle wall and the trigger. As full sizes it would reach neither. The trigger counts only
    // under Collide.
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {1.2f, 0.5f, 0.5f}, found), 1);
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {1.2f, 0.5f, 0.5f}, found, Quaternion::identity,
                                  Physics::ALL_LAYERS, QueryTriggerInteraction::Collide),
              2);
    // Turned 90 degrees, the long box no longer reaches the walls.
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {1.2f, 0.5f, 0.5f}, found, Quaternion::Euler(0, 90, 0),
                                  Physics::ALL_LAYERS, QueryTriggerInteraction::Collide),
              0);
    EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 0.2f));
}

// Every query kind against the same three walls, through one table of masks and trigger rules.
// Each kind reports the walls it found as bits (1 near, 2 middle, 4 trigger): the -All forms and
// the overlaps all of them, the nearest forms (and CheckSphere) only the first.
TEST_F(PhysicsQueryTest, EveryQueryKindHonoursTheMaskAndTheTriggerRule) {
    // The trigger gets a layer of its own so that a mask can select it apart from the near wall,
    // with which it shares layer 0 after SetUp.
    trigger->GetSceneObject().SetLayer(10);
    // The bits rise with distance along +X, which the lowest-bit step below relies on. Any other
    // collider, or null, gives 8, a bit that no table row expects, so it fails the comparison.
    auto bits = [&](const Collider* c) {
        return c == near_ ? 1 : c == middle ? 2 : c == trigger ? 4 : 8;
    };
    // The hits vector is shared by all kinds and rows, so this relies on each query replacing its
    // contents; leftovers would add bits that the row does not expect.
    auto bitsOf = [&](const std::vector<RaycastHit>& hits) {
        int b = 0;
        for (const RaycastHit& h : hits)
            b |= bits(h.collider.Get());
        return b;
    };
    auto bitsOfColliders = [&](const std::vector<Collider*>& found) {
        int b = 0;
        for (const Collider* c : found)
            b |= bits(c);
        return b;
    };
    using Query = std::function<int(std::uint32_t, QueryTriggerInteraction)>;
    // nearestOnly selects whether the result is compared with the first expected wall or with the
    // full set.
    struct Kind {
        const char* name;
        bool nearestOnly;
        Query run;
    };
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    RaycastHit hit;
    const Ray ray(Vector3::zero, Vector3::right);
    // Reads the shared hit only after a successful query and turns a miss into 0, the same value
    // as an empty set of walls.
    auto nearest = [&](bool ok) { return ok ? bits(hit.collider.Get()) : 0; };
    // Every query is laid out to reach all three walls, so only the mask and the trigger rule can
    // remove one. The casts run 20 along +X, and the overlaps centred on x = 4 span 1.5 to 6.5.
    const Kind kinds[] = {
        {"Raycast", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             return nearest(Physics::Raycast(Vector3::zero, Vector3::right, hit, 20.0f, m, q));
         }},
        {"Raycast without hit", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             // Only says whether something is hit: report it as the expected nearest wall.
             return Physics::Raycast(Vector3::zero, Vector3::right, 20.0f, m, q) ? -1 : 0;
         }},
        {"RaycastAll", false,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             Physics::RaycastAll(ray, hits, 20.0f, m, q);
             return bitsOf(hits);
         }},
        {"Linecast", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             return nearest(Physics::Linecast(Vector3::zero, {20, 0, 0}, hit, m, q));
         }},
        {"SphereCast", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             return nearest(
                 Physics::SphereCast(Vector3::zero, 0.3f, Vector3::right, hit, 20.0f, m, q));
         }},
        {"SphereCastAll", false,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             Physics::SphereCastAll(ray, 0.3f, hits, 20.0f, m, q);
             return bitsOf(hits);
         }},
        {"CapsuleCast", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             return nearest(Physics::CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f, Vector3::right,
                                                 hit, 20.0f, m, q));
         }},
        {"CapsuleCastAll", false,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             Physics::CapsuleCastAll({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f, Vector3::right, hits, 20.0f,
                                     m, q);
             return bitsOf(hits);
         }},
        {"OverlapSphere", false,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             Physics::OverlapSphere({4, 0, 0}, 2.5f, found, m, q);
             return bitsOfColliders(found);
         }},
        {"OverlapBox", false,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             Physics::OverlapBox({4, 0, 0}, {2.5f, 0.5f, 0.5f}, found, Quaternion::identity, m, q);
             return bitsOfColliders(found);
         }},
        {"CheckSphere", true,
         [&](std::uint32_t m, QueryTriggerInteraction q) {
             return Physics::CheckSphere({4, 0, 0}, 2.5f, m, q) ? -1 : 0;
         }},
    };
    using Q = QueryTriggerInteraction;
    struct Case {
        std::uint32_t mask;
        Q rule;
        bool sceneHitsTriggers;
        int expected;  // bits of every wall found
    };
    // A wall must pass both filters. Layer 10 alone finds the trigger under Collide but nothing
    // under UseGlobal with the scene setting off, and an empty mask finds nothing whatever the
    // rule.
    const Case cases[] = {
        {Physics::DEFAULT_RAYCAST_LAYERS, Q::UseGlobal, false, 1 | 2},
        {Physics::DEFAULT_RAYCAST_LAYERS, Q::UseGlobal, true, 1 | 2 | 4},
        {Physics::ALL_LAYERS, Q::Ignore, true, 1 | 2},
        {Physics::ALL_LAYERS, Q::Collide, false, 1 | 2 | 4},
        {1u << 8, Q::Collide, false, 2},
        {1u << 10, Q::Collide, false, 4},
        {1u << 10, Q::UseGlobal, false, 0},
        {(1u << 8) | (1u << 10), Q::Collide, false, 2 | 4},
        {0u, Q::Collide, true, 0},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.sceneHitsTriggers);
        // Keeps the lowest set bit: for 2 | 4 = 6, 6 & -6 = 2, the middle wall. With nothing
        // expected it stays 0.
        const int first = c.expected & -c.expected;  // the nearest wall of the expected ones
        for (const Kind& k : kinds) {
            SCOPED_TRACE(::testing::Message()
                         << k.name << " mask " << c.mask << " rule " << static_cast<int>(c.rule)
                         << " scene " << c.sceneHitsTriggers);
            const int got = k.run(c.mask, c.rule);
            // -1 comes from the queries that only answer yes or no, so all that can be checked is
            // that some wall was expected. A "no" arrives as 0 and goes through the comparison
            // below, where it fails if a wall was expected.
            if (got == -1)
                EXPECT_NE(first, 0);
            else
                EXPECT_EQ(got, k.nearestOnly ? first : c.expected);
        }
    }
    // The last row leaves the setting at true.
    Physics::SetQueriesHitTriggers(false);
}

// Non-finite arguments make every query find nothing, with one logged error.
TEST_F(PhysicsQueryTest, NonFiniteQueryArgumentsFindNothingAndAreReported) {
    // NaN and infinity are both tried because they slip past different checks: every ordered
    // comparison with NaN is false, so a test such as "radius < 0" does not catch it, while
    // infinity compares like a very large number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 bad{nan, 0, 0};
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    const Ray badRay(Vector3::zero, Vector3::zero);  // a zero direction finds nothing quietly
    // Each entry spoils one argument. Forms that return a count are turned into a bool with "> 0",
    // so a single loop can expect false from all of them.
    const std::vector<std::pair<const char*, std::function<bool()>>> queries = {
        {"Raycast origin", [&] { return Physics::Raycast(bad, Vector3::right, hit, 20.0f); }},
        {"Raycast direction",
         [&] {
             return Physics::Raycast(Vector3::zero, {0, inf, 0}, 20.0f);
         }},
        {"Raycast length", [&] { return Physics::Raycast(Vector3::zero, Vector3::right, nan); }},
        {"RaycastAll", [&] { return Physics::RaycastAll(Ray(bad, Vector3::right), hits) > 0; }},
        {"Linecast", [&] { return Physics::Linecast(Vector3::zero, bad, hit); }},
        {"SphereCast radius",
         [&] { return Physics::SphereCast(Vector3::zero, nan, Vector3::right, hit, 20.0f); }},
        {"SphereCastAll",
         [&] { return Physics::SphereCastAll(Ray(Vector3::zero, Vector3::right), inf, hits) > 0; }},
        {"CapsuleCast point",
         [&] {
             return Physics::CapsuleCast(Vector3::zero, bad, 0.3f, Vector3::right, hit, 20.0f);
         }},
        {"CapsuleCastAll",
         [&] {
             return Physics::CapsuleCastAll(bad, Vector3::zero, 0.3f, Vector3::right, hits) > 0;
         }},
        {"OverlapSphere", [&] { return Physics::OverlapSphere(bad, 5.0f, found) > 0; }},
        {"OverlapBox",
         [&] {
             return Physics::OverlapBox({3, 0, 0}, {inf, 1, 1}, found) > 0;
         }},
        {"CheckSphere",
         [&] {
             return Physics::CheckSphere({3, 0, 0}, nan);
         }},
    };
    for (const auto& [name, query] : queries) {
        SCOPED_TRACE(name);
        // A new capture for each query keeps the count of one from including errors logged by the
        // queries before it.
        LogCapture capture;
        EXPECT_FALSE(query());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    }
    LogCapture capture;
    // A zero direction is finite, so it counts as a query with no result rather than as bad input,
    // and nothing is logged.
    EXPECT_EQ(Physics::RaycastAll(badRay, hits), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// The documented rule for casts that start inside a collider, for every cast kind and for a
// collider that is part of a body.
TEST_F(PhysicsQueryTest, CastsStartingInsideFollowTheDocumentedRule) {
    near_->SetSize({2, 4, 4});  // spans x = 1..3; the casts start at x = 2
    const Vector3 inside{2, 0, 0};
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    const std::uint32_t all = Physics::ALL_LAYERS;
    // Rays and lines pass out through it and hit what lies beyond; from inside towards the
    // outside with nothing beyond they hit nothing.
    ASSERT_TRUE(Physics::Raycast(inside, Vector3::right, hit, 20.0f, all));
    EXPECT_EQ(hit.collider.Get(), middle);
    // Only the middle wall is left: the near one is being exited and the trigger is off under the
    // scene setting.
    EXPECT_EQ(Physics::RaycastAll(Ray(inside, Vector3::right), hits, 20.0f, all), 1);
    EXPECT_EQ(hits[0].collider.Get(), middle);
    EXPECT_FALSE(Physics::Linecast(inside, {-5, 0, 0}, hit, all));
    // Shape casts: the nearest forms skip it, the -All forms report it first at distance 0.
    ASSERT_TRUE(
        Physics::CapsuleCast({2, -0.5f, 0}, {2, 0.5f, 0}, 0.3f, Vector3::right, hit, 20.0f, all));
    EXPECT_EQ(hit.collider.Get(), middle);
    // Face of the middle wall (3.9) less the radius (0.3) less the start (2) gives 1.6.
    EXPECT_NEAR(hit.distance, 4.0f - 0.1f - 0.3f - 2.0f, 0.01f);
    ASSERT_EQ(Physics::CapsuleCastAll({2, -0.5f, 0}, {2, 0.5f, 0}, 0.3f, Vector3::right, hits,
                                      20.0f, all),
              2);
    EXPECT_EQ(hits[0].collider.Get(), near_);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // For a capsule the start point reported is the first of the two segment ends passed in, not
    // the middle of the capsule.
    EXPECT_EQ(hits[0].point, Vector3(2, -0.5f, 0));
    EXPECT_EQ(hits[0].normal, Vector3::left);
    EXPECT_EQ(hits[1].collider.Get(), middle);
    // A sphere cast that only grazes a collider at the start is not inside it.
    ASSERT_TRUE(Physics::SphereCast({0.5f, 0, 0}, 0.5f, Vector3::right, hit, 20.0f, all));
    // The sphere spans x = 0 to 1 and just touches the near wall's face at x = 1. Touching does
    // not count as starting inside, so the nearest form still reports the wall.
    EXPECT_EQ(hit.collider.Get(), near_);

    // The same for a collider that is part of a body, and for a convex mesh.
    auto& crate = Object("Crate", {0, 10, 0});
    crate.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    crate.AddComponent<RigidBody>().SetIsKinematic(true);
    auto& rock = Object("Rock", {0, 20, 0});
    auto& mesh = rock.AddComponent<MeshCollider>();
    // Four vertices and four triangles form a closed tetrahedron around the object's origin, so a
    // cast from that origin starts inside it.
    mesh.SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}},
                 {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    // Convex makes the mesh a solid with an inside; the rule tested here has no meaning for a bare
    // triangle surface.
    mesh.SetConvex(true);
    // These are the centres of the crate (y = 9 to 11) and the rock (y = 19 to 21).
    for (float y : {10.0f, 20.0f}) {
        SCOPED_TRACE(y);
        // Going up 5 from the crate's centre ends at y = 15, short of the rock at 19, so nothing
        // else can be hit and a true result could only come from the collider being left.
        EXPECT_FALSE(Physics::Raycast({0, y, 0}, Vector3::up, hit, 5.0f, all));
        EXPECT_FALSE(Physics::SphereCast({0, y, 0}, 0.2f, Vector3::up, hit, 5.0f, all));
        // The one hit is the collider overlapped at the start, which the nearest form above skips.
        EXPECT_EQ(Physics::SphereCastAll(Ray({0, y, 0}, Vector3::up), 0.2f, hits, 5.0f, all), 1);
        // From outside they are hit as usual.
        EXPECT_TRUE(Physics::Raycast({0, y + 4, 0}, Vector3::down, hit, 5.0f, all));
    }
}

TEST_F(PhysicsQueryTest, HitsOnACompoundChildNameTheChildAndTheBody) {
    auto& car = Object("Car", {0, 10, 0});
    auto& body = car.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    auto& bumper = Object("Bumper", {0, 10, 2});
    // The bumper keeps its world position when it is parented: the ray below still finds it at z =
    // 2 with its top at 10 + 0.5 = 10.5.
    bumper.GetTransform().SetParent(&car.GetTransform());
    auto& box = bumper.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 15, 2}, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &box);
    EXPECT_EQ(hit.Rigidbody(), &body);
    // With a body involved, the scene object is the one that carries the body, not the one that
    // carries the collider. The collider field still tells which child was hit.
    EXPECT_EQ(hit.GetSceneObject(), &car);
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, TerrainHitsGiveTextureCoordinatesAndAreOneSided) {
    // The terrain extends from its object's position towards +X and +Z, so with a size of 100 it
    // covers -50 to 50 on both axes.
    auto& o = Object("Terrain", {-50, -10, -50});
    auto& terrain = o.AddComponent<TerrainCollider>();
    // Heights are stored row by row along Z as fractions, and the Y size of 8 passed to SetHeights
    // scales them: 0 to 1 becomes 0 to 8.
    std::vector<float> heights(9 * 9, 0.0f);
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 9; ++x)
            heights[static_cast<std::size_t>(z * 9 + x)] =
                static_cast<float>(x) / 8.0f;  // slope up +X
    ASSERT_TRUE(terrain.SetHeights(9, 9, heights, {100, 8, 100}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-25, 20, 25}, Vector3::down, hit, 100.0f));
    EXPECT_EQ(hit.collider.Get(), &terrain);
    EXPECT_NEAR(hit.point.y, -10.0f + 2.0f, 0.01f);  // a quarter across: height 2
    // x = -25 is 25 of 100 from the terrain's corner, hence 0.25; z = 25 is 75 of 100, hence 0.75.
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    // The ground rises 8 over 100, so the normal is almost straight up and leans slightly towards
    // -X, away from the climb.
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_LT(hit.normal.x, 0.0f);
    // SampleHeight takes positions local to the terrain and returns the height above its origin: 2
    // here, where the world hit is at -8.
    EXPECT_NEAR(terrain.SampleHeight(25, 75), 2.0f, 1e-3f);
    // From below it passes through.
    EXPECT_FALSE(Physics::Raycast({-25, -30, 25}, Vector3::up, hit, 100.0f));
    // Bad data is refused and leaves the field as it was.
    EXPECT_FALSE(terrain.SetHeights(3, 3, {0, 0}, {10, 1, 10}));
    // A 3 by 3 grid needs nine heights and got two; the earlier 9 by 9 field must survive the
    // refused call.
    EXPECT_EQ(terrain.ResolutionX(), 9);
}

// Texture coordinates across a turned terrain, for rays and shape casts alike: (0, 0) at the
// object's origin, (1, 1) at the far corner, along its local X and Z.
TEST_F(PhysicsQueryTest, TerrainTextureCoordinatesFollowTheTerrainsOwnAxes) {
    const Vector3 origin{100, 0, 100};
    // A quarter turn lays the terrain's local X along the world Z axis, so coordinates taken from
    // world axes would not match.
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    auto& o = Object("Turned", origin, turn);
    auto& terrain = o.AddComponent<TerrainCollider>();
    // The waves differ along X and Z, and so do the sizes 64 and 32, so that swapping the axes
    // changes both height and coordinates. Scaled by 4, the heights lie between 1 and 3.
    std::vector<float> heights(17 * 17);
    for (int z = 0; z < 17; ++z)
        for (int x = 0; x < 17; ++x)
            heights[static_cast<std::size_t>(z * 17 + x)] =
                0.5f + 0.25f * std::sin(0.7f * x) * std::cos(0.4f * z);
    ASSERT_TRUE(terrain.SetHeights(17, 17, heights, {64, 4, 32}));
    const Vector2 samples[] = {{0.1f, 0.2f}, {0.5f, 0.5f}, {0.9f, 0.75f}, {0.02f, 0.97f}};
    for (const Vector2& uv : samples) {
        SCOPED_TRACE(::testing::Message() << uv.x << ", " << uv.y);
        const Vector3 local{uv.x * 64.0f, 0, uv.y * 32.0f};
        // Rotates the local point before adding the origin, then lifts it by 20, clear of the
        // highest ground at 3. The cast length of 40 reaches well below the surface.
        const Vector3 above = origin + turn * local + Vector3{0, 20, 0};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(above, Vector3::down, hit, 40.0f));
        EXPECT_EQ(hit.collider.Get(), &terrain);
        EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-3f);
        // The terrain's origin is at y = 0, so the world height of the hit can be compared
        // directly with the sampled local height.
        EXPECT_NEAR(hit.point.y, terrain.SampleHeight(local.x, local.z), 0.02f);
        // A thin sphere cast lands on (nearly) the same spot.
        ASSERT_TRUE(Physics::SphereCast(above, 0.05f, Vector3::down, hit, 40.0f));
        EXPECT_EQ(hit.collider.Get(), &terrain);
        // On a slope the sphere touches beside its centre line, by up to its radius: 0.05 / 32 is
        // about 0.0016 in the second coordinate, more than the tolerance used for the ray.
        EXPECT_NEAR(hit.textureCoord.x, uv.x, 0.01f);
        EXPECT_NEAR(hit.textureCoord.y, uv.y, 0.01f);
    }
    // Other colliders report no texture coordinate.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, 20.0f));
    EXPECT_EQ(hit.textureCoord, Vector2::zero);
}

TEST_F(PhysicsQueryTest, BodiesFallOntoTerrain) {
    auto& o = Object("Terrain", {-50, 0, -50});
    auto& terrain = o.AddComponent<TerrainCollider>();
    // A flat field: 0.5 * 2 puts the ground at y = 1 everywhere.
    ASSERT_TRUE(terrain.SetHeights(5, 5, std::vector<float>(25, 0.5f), {100, 2, 100}));
    // At x = 0 the box drops in front of the near wall, whose face is at 1.9, and lands on the
    // terrain alone.
    auto& box = DynamicBox("Box", {0, 3, 0});
    Run(2.0f);
    // At rest the box's centre is half its height above the ground: 1 + 0.5 = 1.5. The tolerance
    // leaves room for a small contact gap or overlap.
    EXPECT_NEAR(box.Position().y, 1.5f, 0.03f);
}

}  // namespace
