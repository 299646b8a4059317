/*
 * Poses a test rig's left leg by hand, solves it towards a target and measures where the foot and
 * knee end up. TwoBoneIK::Solve turns the live transforms, so the fixture's references show the
 * result at once. A test must therefore read the positions it compares against before it solves.
 */
#include "engine/animation/TwoBoneIK.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

struct TwoBoneIKTest : ::testing::Test {
    // Members initialise in this order: the world exists before the rig is built, and the bones
    // are looked up last.
    World world;
    SceneObject& body = rig::Build();
    Transform& upper = *body.GetTransform().FindDeep("LeftUpperLeg");
    Transform& lower = *body.GetTransform().FindDeep("LeftLowerLeg");
    Transform& foot = *body.GetTransform().FindDeep("LeftFoot");
};

}  // namespace

TEST_F(TwoBoneIKTest, ReachesTargetsWithTheKneeForwards) {
    const Vector3 hip = upper.Position();
    const Vector3 targets[] = {
        hip + Vector3(0, -0.6f, 0.1f),
        hip + Vector3(0.2f, -0.5f, -0.2f),
        hip + Vector3(0, -0.3f, 0.4f),
        hip + Vector3(0, -0.85f, 0),
    };
    // Each target lies within the leg's 0.9 reach; the last, 0.85 straight down, leaves the knee
    // only slightly bent.
    for (const Vector3& target : targets) {
        upper.SetLocalRotation(Quaternion::identity);  // straight leg: only the hint decides
        lower.SetLocalRotation(Quaternion::identity);
        TwoBoneIK::Solve(upper, lower, foot, target, Vector3::forward, 1.0f);
        EXPECT_LT(Vector3::Distance(foot.Position(), target), 1e-3f) << target;
        // The knee sits in front of the hip-foot line.
        const Vector3 knee = lower.Position();
        const Vector3 mid = (hip + target) * 0.5f;
        EXPECT_GT(knee.z, mid.z - 1e-4f) << target;
        EXPECT_NEAR(Vector3::Distance(hip, knee), 0.45f, 1e-4f);
    }
}

TEST_F(TwoBoneIKTest, OutOfReachStretchesTowardsTheTargetAndWeightBlends) {
    const Vector3 hip = upper.Position();
    // About 2.06 from the hip, so the leg can only point at it, fully stretched to 0.45 + 0.45 =
    // 0.9.
    const Vector3 far = hip + Vector3(0, -2.0f, 0.5f);
    TwoBoneIK::Solve(upper, lower, foot, far, Vector3::forward, 1.0f);
    const Vector3 reach = foot.Position() - hip;
    EXPECT_NEAR(reach.Magnitude(), 0.9f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(reach, far - hip), 0.0f, 0.5f);

    upper.SetLocalRotation(Quaternion::Euler(-20, 0, 0));
    lower.SetLocalRotation(Quaternion::Euler(40, 0, 0));
    const Vector3 animated = foot.Position();
    const Vector3 target = animated + Vector3(0, 0.1f, 0);
    // At weight 0.5 the foot covers half the way: the target is 0.1 above the animated foot, so it
    // should rise 0.05.
    TwoBoneIK::Solve(upper, lower, foot, target, Vector3::forward, 0.5f);
    EXPECT_LT(Vector3::Distance(foot.Position(), animated + Vector3(0, 0.05f, 0)), 1e-3f);
}

TEST_F(TwoBoneIKTest, FootKeepsItsWorldOrientation) {
    upper.SetLocalRotation(Quaternion::Euler(-30, 0, 0));
    lower.SetLocalRotation(Quaternion::Euler(50, 0, 0));
    // Taken before solving, since the new leg rotations would otherwise turn the foot along with
    // them.
    const Quaternion before = foot.Rotation();
    TwoBoneIK::Solve(upper, lower, foot, foot.Position() + Vector3(0, 0.15f, 0.05f),
                     Vector3::forward, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(before, foot.Rotation()), 0.0f, 0.05f);
}
