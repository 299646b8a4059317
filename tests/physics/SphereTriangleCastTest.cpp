// The sphere-past-triangle solve used by sweeps must give what Bullet's own per-triangle solve
// (btContinuousConvexCollision with GJK and EPA, as btTriangleConvexcastCallback runs it) gives:
// the same answer and, on a hit, the same fraction, normal and point, bit for bit.
#include "engine/physics/bullet/SphereTriangleCast.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <LinearMath/btTransformUtil.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "tests/physics/FloatBits.h"

namespace engine::detail {
namespace {

struct Outcome {
    bool hit;
    std::uint32_t fraction, nx, ny, nz, px, py, pz;
    bool operator==(const Outcome&) const = default;
};

// A miss becomes all zeros whatever the solver left in its result, so two misses compare equal and
// only a hit has its numbers checked.
Outcome Of(bool hit, const btConvexCast::CastResult& r) {
    if (!hit)
        return {false, 0, 0, 0, 0, 0, 0, 0};
    return {true,
            Bits(r.m_fraction),
            Bits(r.m_normal.x()),
            Bits(r.m_normal.y()),
            Bits(r.m_normal.z()),
            Bits(r.m_hitPoint.x()),
            Bits(r.m_hitPoint.y()),
            Bits(r.m_hitPoint.z())};
}

// A linear congruential generator, its state wrapping modulo 2^32. The fixed seed gives each test
// the same sequence of draws on every run, so a reported index can be replayed; adding or dropping
// a draw shifts all the cases after it.
struct Random {
    std::uint32_t seed = 2024u;
    float Next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and, over 2^24, give a share from 0 up to just under
        // 1. With lo = -2, hi = 2 and seed >> 8 = 8388608 this is -2 + 4 * 0.5 = 0.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};

// Spheres cast at triangles from every side: falling onto ground-like triangles (the ground
// probe), grazing past edges and corners, starting inside the margin or through the face (the
// penetration solver's case), moving away, with the triangle's object moved off the origin.
TEST(SphereTriangleCast, SolvesWhatBulletsSolveSolves) {
    Random r;
    int hits = 0, starts = 0;
    for (int i = 0; i < 20000; ++i) {
        const btScalar radius = r.Next(0.05f, 0.6f);
        const btScalar margin = i % 3 == 0 ? btScalar(0.04) : r.Next(0.0f, 0.1f);
        btSphereShape sphere(radius);
        btVector3 v[3];
        for (btVector3& p : v)
            p = btVector3(r.Next(-2, 2), r.Next(-0.5f, 0.5f), r.Next(-2, 2));
        const btTransform field(btQuaternion::getIdentity(),
                                btVector3(r.Next(-50, 50), r.Next(-2, 2), r.Next(-50, 50)));
        // Starts above the triangle mostly, sometimes right on or in it.
        const btVector3 local(r.Next(-2.5f, 2.5f),
                              i % 5 == 0 ? r.Next(-0.3f, radius + 0.05f) : r.Next(0.0f, 3.0f),
                              r.Next(-2.5f, 2.5f));
        // Even casts fall straight down. The cycles of 2, 3, 5 and 7 used for direction, margin,
        // start height and allowed penetration share no factor, so they meet in every combination
        // within 210 casts.
        const btVector3 dir = i % 2 == 0
                                  ? btVector3(0, -1, 0)
                                  : btVector3(r.Next(-1, 1), r.Next(-1, 0.3f), r.Next(-1, 1));
        const btVector3 from = field.getOrigin() + local;
        // The direction is normalised first, so the second draw is the length of the cast itself.
        const btVector3 to = from + dir.normalized() * r.Next(0.05f, 4.0f);
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        const btScalar allowed = i % 7 == 0 ? btScalar(-0.01) : btScalar(0.0);

        btTriangleShape triangle(v[0], v[1], v[2]);
        triangle.setMargin(margin);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        // The solvers and results are new for each cast, so nothing carries over from the one
        // before.
        btContinuousConvexCollision bullet(&sphere, &triangle, &simplex, &epa);
        btConvexCast::CastResult theirs;
        theirs.m_fraction = btScalar(1.);
        theirs.m_allowedPenetration = allowed;
        // The field's pose is given as both start and end: the triangle stands still and only the
        // sphere moves.
        const bool theirHit = bullet.calcTimeOfImpact(start, end, field, field, theirs);

        // Both gates must accept the case before the solve is compared. An assertion ends the test
        // at the first failure, leaving one index to replay.
        ASSERT_TRUE(SphereTriangleCast::Applies(sphere, start, end, field));
        ASSERT_TRUE(SphereTriangleCast::Handles(v));
        // The cast is built from the sphere, its motion and the field's pose. The triangle comes
        // in only with the call, its corners in the field's own coordinates.
        const SphereTriangleCast cast(sphere, start, end, field);
        btConvexCast::CastResult ours;
        // The same starting fraction and allowed penetration as on Bullet's side, so a difference
        // can come only from the solve.
        ours.m_fraction = btScalar(1.);
        ours.m_allowedPenetration = allowed;
        const bool ourHit = cast.TimeOfImpact(v, margin, ours);
        ASSERT_EQ(Of(ourHit, ours), Of(theirHit, theirs)) << "cast " << i;
        hits += theirHit ? 1 : 0;
        // A fraction of exactly 0 is a sphere that already touches where it starts.
        starts += theirHit && theirs.m_fraction == btScalar(0) ? 1 : 0;
    }
    // Enough of each kind to mean something.
    EXPECT_GT(hits, 1500);
    EXPECT_GT(starts, 0);
}

// The same against boxes (stair blocks, crates), turned and not, from outside, grazing and inside.
TEST(SphereTriangleCast, SolvesWhatBulletsSolveSolvesAgainstBoxes) {
    Random r;
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        btSphereShape sphere(r.Next(0.05f, 0.6f));
        btBoxShape box(btVector3(r.Next(0.1f, 3.0f), r.Next(0.1f, 1.0f), r.Next(0.1f, 2.0f)));
        // Odd boxes are turned by up to 3 radians. The axis has y = 1 before normalising, so it is
        // never zero and leans at most about 55 degrees from upright.
        const btTransform pose(
            i % 2 == 0 ? btQuaternion::getIdentity()
                       : btQuaternion(btVector3(r.Next(-1, 1), 1, r.Next(-1, 1)).normalized(),
                                      r.Next(0, 3)),
            btVector3(r.Next(-20, 20), r.Next(-1, 1), r.Next(-20, 20)));
        const btVector3 from =
            pose.getOrigin() + btVector3(r.Next(-3, 3), r.Next(-1.5f, 3.0f), r.Next(-3, 3));
        const btVector3 dir = i % 3 == 0
                                  ? btVector3(0, -1, 0)
                                  : btVector3(r.Next(-1, 1), r.Next(-1, 0.5f), r.Next(-1, 1));
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(),
                              from + dir.normalized() * r.Next(0.1f, 4));

        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btContinuousConvexCollision bullet(&sphere, &box, &simplex, &epa);
        // Both results keep the constructor's defaults here; the triangle test is the one that
        // varies the allowed penetration.
        btConvexCast::CastResult theirs;
        const bool theirHit = bullet.calcTimeOfImpact(start, end, pose, pose, theirs);

        ASSERT_TRUE(SphereTriangleCast::Applies(sphere, start, end, pose));
        ASSERT_TRUE(SphereTriangleCast::Handles(box));
        const SphereTriangleCast cast(sphere, start, end, pose);
        btConvexCast::CastResult ours;
        const bool ourHit = cast.TimeOfImpact(box, ours);
        ASSERT_EQ(Of(ourHit, ours), Of(theirHit, theirs)) << "cast " << i;
        hits += theirHit ? 1 : 0;
    }
    // Misses compare equal without any numbers, so a change of ranges that made nearly every cast
    // miss would pass the loop and be caught only here.
    EXPECT_GT(hits, 1000);
}

TEST(SphereTriangleCast, TakesOnlyMotionsWithoutTurning) {
    btSphereShape sphere(0.3f);
    btBoxShape box(btVector3(1, 1, 1));
    const btTransform field(btQuaternion::getIdentity(), btVector3(0, 0, 0));
    const btTransform from(btQuaternion::getIdentity(), btVector3(0, 2, 0));
    const btTransform to(btQuaternion::getIdentity(), btVector3(0, -1, 0));
    const btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(0, -1, 0));
    const btTransform tilted(btQuaternion(btVector3(1, 0, 0), 0.2f), btVector3(3, 0, 1));
    EXPECT_TRUE(SphereTriangleCast::Applies(sphere, from, to, field));
    EXPECT_TRUE(SphereTriangleCast::Applies(sphere, from, to, tilted));  // tilted, not moving
    // Differs from the accepted motion only in the end rotation, which is refused even though a
    // sphere looks the same turned.
    EXPECT_FALSE(SphereTriangleCast::Applies(sphere, from, turned, field));
    EXPECT_FALSE(SphereTriangleCast::Applies(box, from, to, field));
    // 1e20 squared is 1e40, beyond the largest single-precision float (about 3.4e38), so a squared
    // edge length would overflow to infinity.
    const btVector3 far[3] = {{0, 0, 0}, {1e20f, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(SphereTriangleCast::Handles(far));
}

// The velocities between two poses: the same bits as btTransformUtil's, for unturned poses (the
// identity, also with zeros of either sign, as quaternion conversions leave them), turned ones,
// and one of each, at origins near and far.
TEST(SphereTriangleCast, UnitTimeVelocityIsBulletsCalculateVelocity) {
    Random r;
    auto pose = [&r](int kind) {
        btTransform t;
        if (kind == 0) {
            t.setIdentity();
        } else if (kind == 1) {
            // Equal to the identity when compared as floats, but not in its bits.
            t.setBasis(btMatrix3x3(1, -0.0f, 0, 0, 1, -0.0f, -0.0f, 0, 1));
        } else if (kind == 2) {
            t.setRotation(btQuaternion::getIdentity());
        } else {
            // Kind 3 turns by up to 3 radians either way, kind 4 by at most 0.0001, close to no
            // turn at all. The axis needs no normalising, as btQuaternion divides by its length.
            t.setRotation(btQuaternion(btVector3(r.Next(-1, 1), r.Next(-1, 1), r.Next(-1, 1)),
                                       kind == 3 ? r.Next(-3, 3) : r.Next(-1e-4f, 1e-4f)));
        }
        // Near 2000 neighbouring floats are about 0.0001 apart, so the far origins bring in
        // rounding that the near ones do not.
        const float scale = r.Next(0, 1) < 0.5f ? 2.0f : 2000.0f;
        t.setOrigin(btVector3(r.Next(-scale, scale), r.Next(-scale, scale), r.Next(-scale, scale)));
        return t;
    };
    auto bits = [](const btVector3& v) {
        return std::array<std::uint32_t, 3>{Bits(v.x()), Bits(v.y()), Bits(v.z())};
    };
    for (int i = 0; i < 5000; ++i) {
        const btTransform from = pose(i % 5);
        // The two indices run through all 25 pairs of kinds every 25 rounds: i = 8 goes from kind
        // 3 to kind 1. Every seventh round reuses the same pose, for no motion at all; 7 and 25
        // share no factor, so no pair of kinds is lost to it.
        const btTransform to = i % 7 == 0 ? from : pose((i / 5) % 5);
        btVector3 theirLin, theirAng, ourLin, ourAng;
        // Over a time step of 1 the velocity is the whole change of pose, which is what
        // UnitTimeVelocity gives without a time argument.
        btTransformUtil::calculateVelocity(from, to, btScalar(1.), theirLin, theirAng);
        UnitTimeVelocity(from, to, ourLin, ourAng);
        ASSERT_EQ(bits(ourLin), bits(theirLin)) << "pair " << i;
        ASSERT_EQ(bits(ourAng), bits(theirAng)) << "pair " << i;
    }
}

}  // namespace
}  // namespace engine::detail
