#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/animation/TestRig.h"

using namespace engine;

TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsAtTheEnds) {
    AnimationClip clip("Nod", 2.0f, false);
    clip.SetRotationTrack(HumanBodyBones::Neck, {{0.0f, Quaternion::identity},
                                                 {1.0f, Quaternion::Euler(40, 0, 0)},
                                                 {2.0f, Quaternion::Euler(20, 0, 0)}});
    struct Case {
        float time;
        float pitch;
    };
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.5f, 20.0f}, Case{1.0f, 40.0f},
                          Case{1.5f, 30.0f}, Case{9.0f, 20.0f}}) {
        const Quaternion q = clip.SampleRotation(HumanBodyBones::Neck, c.time);
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(c.pitch, 0, 0)), 0.0f, 0.05f)
            << "t=" << c.time;
    }
    EXPECT_FALSE(clip.HasRotationTrack(HumanBodyBones::Head));
    EXPECT_EQ(clip.SampleRotation(HumanBodyBones::Head, 0.5f), Quaternion::identity);
}

TEST(AnimationClipTest, RootMotionIsTheHipsSteadyTravelAndIsTakenOutOfThePose) {
    const auto walk = rig::Clip("Walk", 1.2f, true, 1.5f);
    EXPECT_NEAR(walk->RootVelocity().z, 1.5f, 1e-4f);
    EXPECT_NEAR(walk->RootVelocity().x, 0.0f, 1e-6f);
    EXPECT_EQ(walk->RootVelocity().y, 0.0f);
    EXPECT_NEAR(walk->RootSpeed(), 1.5f, 1e-4f);
    // In place the hips keep their bob but not the travel.
    for (float t : {0.0f, 0.3f, 0.6f, 1.2f}) {
        const Vector3 p = walk->SampleHipsPositionInPlace(t);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f) << t;
        EXPECT_NEAR(p.y, walk->SampleHipsPosition(t).y, 1e-6f);
    }
}

TEST(AnimationClipTest, YawRateCountsWholeTurns) {
    // A full turn in 2 s: the start and end keys are the same rotation, the rate is not zero.
    AnimationClip spin("Spin", 2.0f, true);
    std::vector<RotationKey> keys;
    for (int k = 0; k <= 8; ++k)
        keys.push_back({0.25f * k, Quaternion::Euler(0, 45.0f * k, 0)});
    spin.SetRotationTrack(HumanBodyBones::Hips, keys);
    EXPECT_NEAR(spin.RootYawRate(), 180.0f, 0.1f);
    // The in-place hips rotation has the turn removed.
    EXPECT_NEAR(Quaternion::Angle(spin.SampleHipsRotationInPlace(1.0f), Quaternion::identity), 0.0f,
                0.1f);
}

TEST(AnimationClipTest, LyingBodiesKeepTheirHeading) {
    // Tipping over onto the face and standing up again is no turn, and neither is lying on the
    // back; the hips' forward axis is vertical in between.
    for (float lying : {90.0f, -90.0f}) {
        AnimationClip getUp("GetUp", 2.0f, false);
        std::vector<RotationKey> keys;
        for (int k = 0; k <= 10; ++k)
            keys.push_back({0.2f * k, Quaternion::Euler(lying * (1.0f - 0.1f * k), 30.0f, 0)});
        getUp.SetRotationTrack(HumanBodyBones::Hips, keys);
        EXPECT_NEAR(getUp.RootYawRate(), 0.0f, 0.01f) << lying;
    }
}

// A clip whose tracks share their key times is placed once per time: every bone's rotation is
// the same bits as its own search gives, at keys, between them, past both ends and for NaN. A
// track keyed at other times (or a repeated key time) turns the sharing off.
TEST(AnimationClipTest, SharedKeyTimesSampleTheSameBitsAsEachTrack) {
    AnimationClip clip("Baked", 1.3f, true);
    EXPECT_TRUE(clip.SharesKeyTimes());  // no tracks yet
    const HumanBodyBones bones[] = {HumanBodyBones::Spine, HumanBodyBones::LeftUpperLeg,
                                    HumanBodyBones::Head, HumanBodyBones::RightHand,
                                    HumanBodyBones::Chest};
    const int keys = 14;
    for (int i = 0; i < 5; ++i) {
        std::vector<RotationKey> track;
        for (int k = 0; k < keys; ++k) {
            const float t = 1.3f * static_cast<float>(k) / static_cast<float>(keys - 1);
            // Big steps, steps of a hundredth of a degree (the slerp's linear branch) and keys
            // in the other hemisphere (q and -q: its sign).
            const float angle =
                i == 4 ? 30.0f + 0.01f * static_cast<float>(k) : 25.0f * static_cast<float>(k + i);
            Quaternion q = Quaternion::Euler(angle, 13.0f * i - angle, 0.5f * angle);
            if ((k + i) % 4 == 1)
                q = Quaternion(-q.x, -q.y, -q.z, -q.w);
            track.push_back({t, q});
        }
        clip.SetRotationTrack(bones[i], track);
    }
    // The hips may be keyed differently: they are sampled on their own path.
    clip.SetRotationTrack(HumanBodyBones::Hips,
                          {{0.0f, Quaternion::identity}, {0.77f, Quaternion::Euler(0, 20, 0)}});
    ASSERT_TRUE(clip.SharesKeyTimes());
    std::vector<float> times = {-0.5f, 0.0f, 1.3f, 2.0f, std::nanf("")};
    for (int k = 0; k < keys; ++k)
        times.push_back(1.3f * static_cast<float>(k) / static_cast<float>(keys - 1));
    for (int s = 0; s < 400; ++s)
        times.push_back(1.3f * static_cast<float>(s) / 399.0f + 1e-4f * static_cast<float>(s % 7));
    auto bits = [](const Quaternion& q) {
        return std::array<std::uint32_t, 4>{
            std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    for (float t : times) {
        const AnimationClip::KeyPosition at = clip.LocateSharedKeys(t);
        for (HumanBodyBones b : bones)
            ASSERT_EQ(bits(clip.SampleRotationAt(b, at)), bits(clip.SampleRotation(b, t)))
                << "t=" << t << " bone " << static_cast<int>(b);
        EXPECT_EQ(clip.SampleRotationAt(HumanBodyBones::Neck, at), Quaternion::identity);
    }

    AnimationClip other = clip;
    other.SetRotationTrack(HumanBodyBones::Neck,
                           {{0.0f, Quaternion::identity}, {0.5f, Quaternion::Euler(9, 0, 0)}});
    EXPECT_FALSE(other.SharesKeyTimes());
    other.SetRotationTrack(HumanBodyBones::Neck, {});  // removed: the others share again
    EXPECT_TRUE(other.SharesKeyTimes());
    std::vector<RotationKey> shifted = clip.RotationTrack(HumanBodyBones::Spine);
    shifted[5].time = std::nextafter(shifted[5].time, 2.0f);
    other.SetRotationTrack(HumanBodyBones::Spine, shifted);
    EXPECT_FALSE(other.SharesKeyTimes());
}
