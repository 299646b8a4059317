/*
 * Fixes the rotation conventions of Quaternion and checks the ways to build, blend and read back
 * rotations. Results are judged mostly by what they do: a vector is rotated and compared through
 * Near, or two rotations are compared through SameRotation, which accepts either sign of a
 * quaternion. The tests also cover inputs without a natural answer, such as zero axes, opposite
 * directions and looking straight up or down.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/math/MathExpect.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Flips all four components, which gives the other quaternion for the same rotation; the tests use
// it to check that the sign does not matter.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

TEST(QuaternionTest, RotationConventions) {
    struct Case {
        const char* name;
        Quaternion q;
        Vector3 v, expected;
    };
    // A vector along the rotation axis does not move and would prove nothing, so each turn is
    // tried on a vector perpendicular to its axis. The axis need not be unit length, and a zero
    // axis gives no rotation.
    const std::vector<Case> cases = {
        {"yaw +90 turns forward right", Quaternion::Euler(0, 90, 0), Vector3::forward,
         Vector3::right},
        {"yaw -90 turns forward left", Quaternion::Euler(0, -90, 0), Vector3::forward,
         Vector3::left},
        {"yaw 180 turns forward back", Quaternion::Euler(0, 180, 0), Vector3::forward,
         Vector3::back},
        {"pitch +90 tips forward down", Quaternion::Euler(90, 0, 0), Vector3::forward,
         Vector3::down},
        {"pitch -90 tips forward up", Quaternion::Euler(-90, 0, 0), Vector3::forward, Vector3::up},
        {"pitch +90 tips up forward", Quaternion::Euler(90, 0, 0), Vector3::up, Vector3::forward},
        {"roll +90 turns right up", Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        {"roll +90 turns up left", Quaternion::Euler(0, 0, 90), Vector3::up, Vector3::left},
        {"angle-axis about up", Quaternion::AngleAxis(90, Vector3::up), Vector3::forward,
         Vector3::right},
        {"angle-axis about right", Quaternion::AngleAxis(90, Vector3::right), Vector3::forward,
         Vector3::down},
        {"angle-axis with a long axis", Quaternion::AngleAxis(90, Vector3::forward * 7.0f),
         Vector3::right, Vector3::up},
        {"identity", Quaternion::identity, Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {"zero axis is identity", Quaternion::AngleAxis(45, Vector3::zero), Vector3(1, 2, 3),
         Vector3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.q * c.v, c.expected)) << c.name;
    }
}

TEST(QuaternionTest, EulerIsYawTimesPitchTimesRoll) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(-45, 170, 80), Vector3(89, -200, 5)}) {
        // Read from right to left: roll about z acts first, then pitch about x, then yaw about y.
        Quaternion composed = Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) *
                              Quaternion::Euler(0, 0, e.z);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-3f)) << e;
    }
    // Composition applies the right-hand factor first.
    Quaternion a = Quaternion::Euler(0, 90, 0);
    Quaternion b = Quaternion::Euler(90, 0, 0);
    // Here b tips forward to down and a, turning about the vertical, leaves it there. In the other
    // order forward would end up at right.
    EXPECT_TRUE(Near((a * b) * Vector3::forward, a * (b * Vector3::forward)));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // the angles read back, each in [0, 360)
    };
    // Whole turns drop out of the result: 400 reads as 40 and -725 as 355. Straight down, only yaw
    // minus roll matters, so yaw 30 with roll 20 reads as yaw 10 with roll 0.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{350, 400, -725}, {350, 40, 355}},
        {{45, 180, 90}, {45, 180, 90}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        // Past straight down: read back as the equivalent pitch below 90 with yaw and roll turned.
        {{100, 0, 0}, {80, 180, 180}},
        {{-100, 30, 0}, {280, 210, 180}},
        // Straight up or down: roll folds into yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 45, 0}, {270, 45, 0}},
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in;
            EXPECT_LT(e[i], 360.0f) << c.in;
        }
        // Different angle triples can describe one rotation. This first checks that the angles
        // rebuild the rotation; the loop below then checks that the expected triple was chosen.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.02f)) << c.in << " read as " << e;
        for (int i = 0; i < 3; ++i) {
            // Compared as angles, so a reading of 359.99 still matches an expected 0.
            float diff = engine::Mathf::DeltaAngle(e[i], c.expected[i]);
            EXPECT_NEAR(diff, 0.0f, 0.02f)
                << c.in << " read as " << e << ", expected " << c.expected;
        }
    }
}

TEST(QuaternionTest, LookRotationOfTheSixAxes) {
    for (Vector3 dir : {Vector3::forward, Vector3::back, Vector3::right, Vector3::left}) {
        Quaternion q = Quaternion::LookRotation(dir);
        EXPECT_TRUE(Near(q * Vector3::forward, dir)) << dir;
        // For a horizontal direction the turn is pure yaw, so up must not move.
        EXPECT_TRUE(Near(q * Vector3::up, Vector3::up)) << dir;
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // Forward along up: no up hint left, still a valid rotation aiming forward there.
    for (Vector3 dir : {Vector3::up, Vector3::down}) {
        Quaternion q = Quaternion::LookRotation(dir);
        EXPECT_TRUE(Near(q * Vector3::forward, dir)) << dir;
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up, dir), 0.0f, 1e-5f) << dir;
    }
    // Many rolls aim forward at the ground; this pins the chosen one as plain pitch, without yaw
    // or roll.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0)));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
}

TEST(QuaternionTest, LookRotationKeepsUpAsCloseAsPossible) {
    Vector3 dir = Vector3(1, -2, 3).Normalized();
    // The direction is passed with length 5 to show that its length does not matter.
    Quaternion q = Quaternion::LookRotation(dir * 5.0f);
    EXPECT_TRUE(Near(q * Vector3::forward, dir));
    Vector3 up = q * Vector3::up;
    EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
    // The closest possible up is world up with its part along dir removed. For (1, -2, 3) that
    // points along (1, 5, 3), which is perpendicular to dir: 1 - 10 + 9 = 0.
    EXPECT_TRUE(Near(up, Vector3::ProjectOnPlane(Vector3::up, dir).Normalized()));
    // A custom up rolls the rotation.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up,
                     Vector3::right));
}

TEST(QuaternionTest, FromToRotationTable) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite pairs are the hard rows: their cross product is zero, so it gives no axis and one
    // has to be picked. The row with length 3 checks that only direction counts.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right},
        {Vector3::up, Vector3::forward},
        {Vector3::right, Vector3::left},
        {Vector3::forward, Vector3::back},
        {Vector3::up, Vector3::down},
        {Vector3::forward, Vector3::forward * 3.0f},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
        // Mapping one vector onto the other still leaves a free twist about the target. Requiring
        // the angle between the vectors rules that out, leaving the shortest rotation.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to),
                    1e-2f);
    }
    // A horizontal half turn goes round the world up axis.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up,
                     Vector3::up));
}

TEST(QuaternionTest, SlerpAndLerpMidpoints) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps the factor to 1, while SlerpUnclamped below carries on past b: twice 90 degrees
    // is 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // -b is the same rotation as b: the blend still takes the short way.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
    // With no angle between the ends, weights built from sines would divide zero by zero.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.5f), a));

    Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    // A plain blend of components is too short: halfway here it is about (0, 0.354, 0, 0.854), of
    // length 0.924, so the result has to be normalised.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    // By symmetry Lerp and Slerp agree at the midpoint; at other factors inside the range their
    // angles differ.
    EXPECT_TRUE(SameRotation(l, Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 7.0f), b));
    // Opposite signs of one rotation would cancel to zero; the blend stays that rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(b, Negated(b), 0.5f), b));
}

TEST(QuaternionTest, AngleInverseRotateTowards) {
    Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 30, 0)), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Negated(q)), 0.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, less than a float can show near
    // 1, so an angle taken from the arc cosine of the dot product would come out as 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f,
                1e-4f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    Quaternion target = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-3f);
    // The allowed step exceeds the remaining 90 degrees, so the target is returned instead of a
    // rotation past it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f), target);
}

TEST(QuaternionTest, AngleAxisAndNormalize) {
    Quaternion q = Quaternion::AngleAxis(120.0f, Vector3(1, 1, 0));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));
    // Read naively, w = -0.5 would give 240 degrees about the opposite axis.
    Negated(q).ToAngleAxis(angle, axis);  // same rotation, same answer
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));
    // Without rotation no axis is special, so only the angle is checked.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);

    Quaternion n = Quaternion(0, 2, 0, 2).Normalized();
    EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
    // A zero quaternion has no direction to keep, so normalising falls back to identity instead of
    // dividing by zero.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity);
}
