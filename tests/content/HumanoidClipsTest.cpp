/*
 * Checks the humanoid's clips in two ways: some tests sample the clip data directly, others play a
 * clip on a built character and read its bones after each world step. For the second kind, Play
 * wraps one clip in a one-state controller, builds the character and steps once; until then the
 * player and animator are null. A test that plays several clips has to swap in a new controller
 * and destroy the last character before each call. Most playback tests keep the worst value over
 * all frames, so that one bad frame is enough to fail.
 */
#include "content/humanoid/HumanoidClips.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidSkeleton.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"

using namespace engine;
using content::HumanoidClips;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Members initialise from top to bottom, so the world and its animation system exist before any
// clip is built or character created. Destruction runs the other way, and the world goes last.
struct HumanoidClipsTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    HumanoidClips clips = HumanoidClips::Build();
    std::shared_ptr<AnimatorController> single = std::make_shared<AnimatorController>("One");
    SceneObject* player = nullptr;
    Animator* animator = nullptr;

    // A humanoid whose only state plays `clip`.
    void Play(const HumanoidClips::Clip& clip) {
        // Adds a layer to whatever controller `single` holds. Calling Play twice on one controller
        // would leave the earlier clip in the first layer, which is why the looping tests replace
        // it.
        single->AddLayer("Base").AddState("Clip", clip);
        content::HumanoidOptions o;
        o.physics = false;
        o.visuals = false;
        o.controller = single;
        player = &content::HumanoidTemplate::Build(o);
        animator = player->GetComponent<Animator>();
        // The bones hold an animated pose only after a step. Measurements made after Play
        // therefore start one frame into the clip.
        world.Step(DT);
    }
    // Position in the world, not relative to the root. Dereferences the animator, so Play must
    // have run.
    Vector3 Bone(HumanBodyBones b) { return animator->GetBoneTransform(b)->Position(); }
};

}  // namespace

TEST_F(HumanoidClipsTest, WalkCycleMovesTheRootByTheClipSpeed) {
    Play(clips.walk);
    const Vector3 start = player->GetTransform().Position();
    // Rounded rather than cut off: a length of 1.1 s divided by DT may come out as 65.9999, which
    // has to give 66 frames.
    const int frames = static_cast<int>(std::lround(clips.walk->Length() / DT));
    for (int i = 0; i < frames; ++i)
        world.Step(DT);
    const Vector3 moved = player->GetTransform().Position() - start;
    // The expected distance uses the frames really stepped, not the clip's length, so rounding to
    // whole frames adds no error.
    EXPECT_NEAR(moved.z, HumanoidClips::WALK_SPEED * frames * DT, 1e-3f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST_F(HumanoidClipsTest, LocomotionClipsCarryTheirRootSpeeds) {
    struct Case {
        // A reference into the fixture's clips, which outlive the table.
        const HumanoidClips::Clip& clip;
        Vector3 velocity;
    };
    // Root velocity per clip in the character's own axes: +z is forwards and +x is right, so the
    // backward clips and the left strafe are negative. Idle and both get-ups must stay in place.
    const Case cases[] = {
        {clips.idle, {0, 0, 0}},
        {clips.walk, {0, 0, HumanoidClips::WALK_SPEED}},
        {clips.run, {0, 0, HumanoidClips::RUN_SPEED}},
        {clips.sprint, {0, 0, HumanoidClips::SPRINT_SPEED}},
        {clips.walkBack, {0, 0, -HumanoidClips::BACK_WALK_SPEED}},
        {clips.runBack, {0, 0, -HumanoidClips::BACK_RUN_SPEED}},
        {clips.strafeRightWalk, {HumanoidClips::STRAFE_WALK_SPEED, 0, 0}},
        {clips.strafeLeftRun, {-HumanoidClips::STRAFE_RUN_SPEED, 0, 0}},
        {clips.crouchWalk, {0, 0, HumanoidClips::CROUCH_WALK_SPEED}},
        {clips.fromBelly, {0, 0, 0}},
        {clips.fromBack, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The distance between the vectors covers all three axes at once, so sideways drift in a
        // forward clip fails as well as a wrong speed.
        EXPECT_LT(Vector3::Distance(c.clip->RootVelocity(), c.velocity), 1e-3f) << c.clip->Name();
        EXPECT_NEAR(c.clip->RootYawRate(), 0.0f, 0.01f) << c.clip->Name();
    }
}

TEST_F(HumanoidClipsTest, WalkingLooksLikeWalking) {
    Play(clips.walk);
    // The extremes start beyond what the pose can reach, so the first frame replaces them. The two
    // lead values start at 0 and stay there if that foot never gets in front.
    float minAnkle = 10, maxAnkle = -10, leftAhead = 0, rightAhead = 0, minKnee = 180;
    for (int i = 0; i < 66; ++i) {
        world.Step(DT);
        const Vector3 root = player->GetTransform().Position();
        // Taking the root off removes the distance walked, leaving the foot's place relative to
        // the body.
        const Vector3 l = Bone(HumanBodyBones::LeftFoot) - root;
        const Vector3 r = Bone(HumanBodyBones::RightFoot) - root;
        minAnkle = std::min({minAnkle, l.y, r.y});
        maxAnkle = std::max({maxAnkle, l.y, r.y});
        leftAhead = std::max(leftAhead, l.z - r.z);
        rightAhead = std::max(rightAhead, r.z - l.z);
        // Knees bend forwards only.
        for (auto [upper, lower] :
             {std::pair{HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg},
              std::pair{HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg}}) {
            const Vector3 thigh = Bone(lower) - Bone(upper);
            // The shin's direction, taken as the lower leg's down axis. Measured from the thigh
            // about the character's right, a straight leg gives 0 and the sign tells which way the
            // knee folds.
            const Vector3 knee = animator->GetBoneTransform(lower)->Up() * -1.0f;
            const Vector3 side = player->GetTransform().Right();
            minKnee = std::min(minKnee, Vector3::SignedAngle(thigh, knee, side));
        }
        // Head up, hips above the knees.
        EXPECT_GT(Bone(HumanBodyBones::Head).y - root.y, 1.5f);
        EXPECT_GT(Bone(HumanBodyBones::Hips).y, Bone(HumanBodyBones::LeftLowerLeg).y);
    }
    // The lower foot stays near the ground, the swing foot lifts, both take turns in front.
    EXPECT_NEAR(minAnkle, content::HumanoidSkeleton::ANKLE_HEIGHT, 0.03f);
    EXPECT_GT(maxAnkle - minAnkle, 0.05f);
    // Both leads are needed: a shuffle with the same foot always in front would pass one of these
    // checks and fail the other.
    EXPECT_GT(leftAhead, 0.4f);
    EXPECT_GT(rightAhead, 0.4f);
    // Half a degree of slack for a leg that is almost straight.
    EXPECT_GE(minKnee, -0.5f);
}

TEST_F(HumanoidClipsTest, PlantedFeetStayPutAndTheLegsPassEachOther) {
    // Each gait over two cycles with its root motion: a foot flat on the ground (ankle at its
    // height above the sole) does not move, and the legs never run through each other (their
    // bone lines stay 8 cm apart).
    const HumanoidClips::Clip gaits[] = {clips.walk,
                                         clips.run,
                                         clips.sprint,
                                         clips.walkBack,
                                         clips.runBack,
                                         clips.strafeLeftWalk,
                                         clips.strafeRightWalk,
                                         clips.strafeLeftRun,
                                         clips.strafeRightRun,
                                         clips.crouchWalk,
                                         clips.crouchWalkBack,
                                         clips.crouchLeft,
                                         clips.crouchRight};
    using B = HumanBodyBones;
    // Approximate distance between segments ab and cd: nine points on each, 81 pairs, the smallest
    // wins. Sampled points can only come out as far apart as the true closest points or farther,
    // never nearer.
    auto closest = [](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        float best = 10.0f;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j)
                best = std::min(best, Vector3::Distance(Vector3::Lerp(a, b, i / 8.0f),
                                                        Vector3::Lerp(c, d, j / 8.0f)));
        return best;
    };
    for (const auto& clip : gaits) {
        SCOPED_TRACE(clip->Name());
        single = std::make_shared<AnimatorController>("One");
        if (player)
            Destroy(player);
        Play(clip);
        // Start from the pose after Play's step, so the first comparison already spans exactly one
        // frame.
        Vector3 previous[2] = {Bone(B::LeftFoot), Bone(B::RightFoot)};
        float slide = 0.0f;
        int flatFrames = 0;
        float gap = 10.0f;
        const int frames = static_cast<int>(2.0f * clip->Length() / DT);
        for (int i = 0; i < frames; ++i) {
            world.Step(DT);
            const Vector3 feet[2] = {Bone(B::LeftFoot), Bone(B::RightFoot)};
            for (int s = 0; s < 2; ++s) {
                const float h = content::HumanoidSkeleton::ANKLE_HEIGHT;
                // Both ends of the step must be within 0.8 mm of the planted height. Testing only
                // the current frame would count the touchdown step, in which the foot is still
                // travelling.
                const bool flat =
                    std::fabs(feet[s].y - h) < 8e-4f && std::fabs(previous[s].y - h) < 8e-4f;
                if (flat) {
                    Vector3 step = feet[s] - previous[s];
                    step.y = 0.0f;
                    // Horizontal speed of the planted foot. A slip of 2 mm in one frame is 0.002 *
                    // 60 = 0.12 m/s, just the limit below.
                    slide = std::max(slide, step.Magnitude() / DT);
                    ++flatFrames;
                }
                // Updated for a foot in the air too, or the next comparison would span more than
                // one frame.
                previous[s] = feet[s];
            }
            // Thigh and shin of each leg, giving four bone pairs to compare per frame.
            const std::pair<B, B> left[] = {{B::LeftUpperLeg, B::LeftLowerLeg},
                                            {B::LeftLowerLeg, B::LeftFoot}};
            const std::pair<B, B> right[] = {{B::RightUpperLeg, B::RightLowerLeg},
                                             {B::RightLowerLeg, B::RightFoot}};
            for (const auto& [l0, l1] : left)
                for (const auto& [r0, r1] : right)
                    gap = std::min(gap, closest(Bone(l0), Bone(l1), Bone(r0), Bone(r1)));
        }
        // Without this a gait whose feet never lie flat would leave the slide at 0 and pass
        // unmeasured.
        EXPECT_GE(flatFrames, 2);
        // m/s, against 1 to 4 m/s of travel (what is left is the foot rolling onto the sole).
        EXPECT_LT(slide, 0.12f);
        EXPECT_GT(gap, 0.08f);
    }
}

TEST_F(HumanoidClipsTest, NoClipPutsALimbIntoTheFloor) {
    // Sampled without root motion: the root stands on the floor. Kneeling and lying included,
    // the ankles stay at least a foot's thickness up, the toe joints and knee joints above it,
    // a hand propped on the floor lies on it (wrist up, fingertips 16 cm along the hand clear).
    using B = HumanBodyBones;
    for (const auto& clip :
         {clips.idle, clips.walk, clips.run, clips.sprint, clips.walkBack, clips.runBack,
          clips.strafeLeftWalk, clips.strafeRightRun, clips.crouchIdle, clips.crouchWalk,
          clips.crouchLeft, clips.rise, clips.apex, clips.fall, clips.land, clips.jump,
          clips.jumpMove, clips.fromBelly, clips.fromBack}) {
        SCOPED_TRACE(clip->Name());
        single = std::make_shared<AnimatorController>("One");
        if (player)
            Destroy(player);
        Play(clip);
        // Set only after Play, because the animator does not exist before it. Heights are still
        // taken from the root's current position in each frame.
        animator->applyRootMotion = false;
        float ankle = 10.0f, toes = 10.0f, knee = 10.0f, wrist = 10.0f, tip = 10.0f;
        for (int i = 0; i < static_cast<int>(clip->Length() / DT); ++i) {
            world.Step(DT);
            const float ground = player->GetTransform().Position().y;
            ankle = std::min({ankle, Bone(B::LeftFoot).y - ground, Bone(B::RightFoot).y - ground});
            toes = std::min({toes, Bone(B::LeftToes).y - ground, Bone(B::RightToes).y - ground});
            knee = std::min(
                {knee, Bone(B::LeftLowerLeg).y - ground, Bone(B::RightLowerLeg).y - ground});
            for (B hand : {B::LeftHand, B::RightHand}) {
                const Transform* t = animator->GetBoneTransform(hand);
                wrist = std::min(wrist, t->Position().y - ground);
                // The hand's local -y runs towards the fingers. Turning the offset by the hand's
                // rotation finds the point 16 cm along it, so a wrist held clear with the fingers
                // pointing down is caught.
                tip = std::min(tip,
                               (t->Position() + t->Rotation() * Vector3(0, -0.16f, 0)).y - ground);
            }
        }
        // Lowest heights in metres over both sides and every sampled frame, so a single frame with
        // one limb too low fails.
        EXPECT_GT(ankle, 0.055f);
        EXPECT_GT(toes, 0.015f);
        EXPECT_GT(knee, 0.045f);
        EXPECT_GT(wrist, 0.025f);
        EXPECT_GT(tip, 0.005f);
    }
}

TEST_F(HumanoidClipsTest, GetUpsStartLyingAndEndStanding) {
    for (const auto* clip : {&clips.fromBelly, &clips.fromBack}) {
        // Read from the clip data alone; no character is built in this test.
        const float startHips = (*clip)->SampleHipsPosition(0.0f).y;
        const float endHips = (*clip)->SampleHipsPosition((*clip)->Length()).y;
        EXPECT_LT(startHips, 0.2f) << (*clip)->Name();
        // The get-up must end within 1 cm of the height at which idle begins, or the hips would
        // jump when standing takes over.
        EXPECT_NEAR(endHips, clips.idle->SampleHipsPosition(0.0f).y, 0.01f) << (*clip)->Name();
        // Lying: the spine runs horizontally at the start, upright at the end.
        const Vector3 spineStart =
            (*clip)->SampleRotation(HumanBodyBones::Hips, 0.0f) * Vector3::up;
        const Vector3 spineEnd =
            (*clip)->SampleRotation(HumanBodyBones::Hips, (*clip)->Length()) * Vector3::up;
        // The y of a unit vector is the sine of its slope: below 0.1 is within about 6 degrees of
        // level, and above 0.99 is within about 8 degrees of upright.
        EXPECT_LT(std::fabs(spineStart.y), 0.1f) << (*clip)->Name();
        EXPECT_GT(spineEnd.y, 0.99f) << (*clip)->Name();
    }
    // On the belly the face looks down, on the back up.
    EXPECT_LT((clips.fromBelly->SampleRotation(HumanBodyBones::Hips, 0) * Vector3::forward).y,
              -0.9f);
    EXPECT_GT((clips.fromBack->SampleRotation(HumanBodyBones::Hips, 0) * Vector3::forward).y, 0.9f);
}
