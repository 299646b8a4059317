/*
 * Drives an Animator through whole world steps and checks the bones, the object's movement and the
 * state queries that result. The fixture owns the world, one body and one controller; a test fills
 * the controller with parameters, layers and states, calls Start to attach it and run a first
 * step, then changes inputs and steps again before it reads results. Clips that hold the head at a
 * constant yaw make the playing state or blend readable as one angle. Small components act from
 * inside the frame: they record root motion or set IK goals in their hooks, and a shared journal
 * collects the order of the calls.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

// Frame counts below convert by this step: 6 frames are 0.1 s, 60 are one second and 72 are one
// 1.2 s walk cycle.
constexpr float DT = 1.0f / 60.0f;

// Does not own the vector. It is null outside the one test that records call order, so the hooks
// check it before pushing, and that test sets it back to null before its local vector goes away.
std::vector<std::string>* journal = nullptr;

// Takes the after-animation hook, so the animator must not move the object itself.
class MotionTaker : public Component {
public:
    // Sum of the frame deltas. The step inside Start can already add to it, so a test that
    // measures distance zeroes it first.
    Vector3 taken;
    // Copy made inside the hook, so that it can be compared with the bone after the step has
    // finished.
    Vector3 hipsDuringHook;
    void OnAfterAnimation() override {
        // The pointer is used without a check, so this component has to sit on an object that also
        // has an Animator.
        auto* a = GetSceneObject().GetComponent<Animator>();
        taken += a->deltaPosition();
        hipsDuringHook = a->GetBoneTransform(HumanBodyBones::Hips)->LocalPosition();
        if (journal)
            journal->push_back("after-animation");
    }
    void OnFrame() override {
        if (journal)
            journal->push_back("frame");
    }
    void OnLateFrame() override {
        if (journal)
            journal->push_back("late");
    }
};

// Plants the left foot `drop` metres below where the animation put it.
class FootPlanter : public Component {
public:
    float drop = 0.01f;
    // When false the pass is still recorded but no goal is set, which shows what the limb does
    // without one.
    bool active = true;
    // One layer index for each IK pass received, oldest first.
    std::vector<int> layers;
    // World-space target from the last active pass, kept so that the test can measure the foot
    // against it.
    Vector3 goal;
    void OnIKPass(int layer) override {
        layers.push_back(layer);
        if (journal)
            journal->push_back("ik");
        if (!active)
            return;
        auto* a = GetSceneObject().GetComponent<Animator>();
        // Relies on the foot being back at its animated place when the pass runs. If it were still
        // where the last solve left it, the goal would sink by another `drop` each frame.
        goal = a->GetBoneTransform(HumanBodyBones::LeftFoot)->Position() - Vector3(0, drop, 0);
        a->SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    }
};

// Members are initialised in the order they are declared: the world has to exist before the system
// is added to it, and the body is built after both.
struct AnimatorTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    SceneObject& body = rig::Build();
    // Shared ownership lets a second body in the same world play the same controller, which the
    // twin comparisons below depend on.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");
    Animator* animator = nullptr;

    // Two head-turn states and the parameters the tests use.
    void HeadStates() {
        controller->AddFloat("Speed");
        controller->AddInt("Mode");
        controller->AddBool("Flag");
        controller->AddTrigger("Go");
        auto& base = controller->AddLayer("Base");
        // The layer begins in the first state added, so tests find A playing right after Start.
        base.AddState("A", rig::HeadClip("A", 0.0f));
        base.AddState("B", rig::HeadClip("B", 90.0f));
        // Half a second long and not looping, which makes playing out and normalized time easy to
        // tell from the one-second loops.
        base.AddState("Once", rig::HeadClip("Once", -60.0f, 0.5f, false));
    }
    // Call it after the controller is filled. One step has already run when it returns, so frame
    // counts in the tests start after that step.
    Animator& Start() {
        animator = &body.AddComponent<Animator>();
        animator->SetController(controller);
        world.Step(DT);  // OnStart, first evaluation
        return *animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(DT);
    }
};

}  // namespace

TEST_F(AnimatorTest, ParametersByHashAndByNameKeepTheirTypes) {
    HeadStates();
    Animator& a = Start();
    const int speed = Animator::StringToHash("Speed");
    // Joins the name at run time, so the hashes can agree only through the characters and not
    // through a shared literal.
    EXPECT_EQ(speed, Animator::StringToHash(std::string("Spe") + "ed"));
    EXPECT_NE(speed, Animator::StringToHash("speed"));
    a.SetFloat(speed, 1.25f);
    // Exact comparison works because 1.25 has an exact binary form and an undamped write stores
    // the value as given.
    EXPECT_EQ(a.GetFloat("Speed"), 1.25f);
    a.SetInteger("Mode", 3);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("Mode")), 3);
    a.SetBool("Flag", true);
    EXPECT_TRUE(a.GetBool("Flag"));
    // Writes of the wrong kind and unknown names change nothing and read as zero.
    a.SetFloat("Mode", 9.5f);
    // Mode keeps the 3 written above: the float was neither rounded into the integer nor did it
    // reset it.
    EXPECT_EQ(a.GetInteger("Mode"), 3);
    a.SetFloat("Missing", 4.0f);
    EXPECT_EQ(a.GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(a.GetBool("Missing"));
    EXPECT_FALSE(a.HasParameter(Animator::StringToHash("Missing")));
}

TEST_F(AnimatorTest, DampedFloatApproachesTheValueSmoothly) {
    HeadStates();
    Animator& a = Start();
    float previous = 0.0f;
    float firstStep = 0.0f;
    // Sixty frames make one second, ten times the damp time of 0.1 s, which is enough to settle
    // within 0.001 of the target.
    for (int i = 0; i < 60; ++i) {
        a.SetFloat("Speed", 1.0f, 0.1f, DT);
        const float v = a.GetFloat("Speed");
        if (i == 0)
            firstStep = v;
        // Together the two bounds demand a rise without a step back and without overshooting 1,
        // whatever curve the damping follows.
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 1.0f);
        previous = v;
    }
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 0.2f);  // no jump
    EXPECT_NEAR(previous, 1.0f, 1e-3f);
    // A damp time of 0 writes at once.
    a.SetFloat("Speed", -2.0f, 0.0f, DT);
    EXPECT_EQ(a.GetFloat("Speed"), -2.0f);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeReachesTheTargetAfterItsDuration) {
    HeadStates();
    Animator& a = Start();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
    a.CrossFadeInFixedTime(Animator::StringToHash("B"), 0.2f);
    Frames(6);  // 0.1 s into the fade
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));
    // Six of twelve frames are done, so the yaw is about halfway from 0 to 90. A linear fade moves
    // 90 / 12 = 7.5 degrees a frame, so the tolerance of 4 still catches a fade that is one whole
    // frame off.
    EXPECT_NEAR(rig::HeadYaw(a), 45.0f, 4.0f);
    Frames(6);
    // Twelve frames add up to exactly the fade time of 0.2 s. The fade has to end on this frame
    // and not one later through rounding of the summed steps.
    EXPECT_FALSE(a.IsInTransition(0));
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("B"));
    // A state answers to its short name and to the name with its layer in front; the two hashes
    // below follow the same split.
    EXPECT_TRUE(info.IsName("Base.B"));
    EXPECT_FALSE(info.IsName("A"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("B"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base.B"));
    // The target's clock runs from the start of the fade, not from its end: 12 frames of 1/60 s on
    // a one-second clip give 0.2.
    EXPECT_NEAR(info.normalizedTime, 0.2f, 1e-4f);
    EXPECT_NEAR(rig::HeadYaw(a), 90.0f, 0.1f);
}

TEST_F(AnimatorTest, ZeroDurationCrossFadeCutsToTheStateStartOnTheLayerHoldingIt) {
    HeadStates();
    auto& upper = controller->AddLayer("Upper");
    upper.AddState("Idle");
    upper.AddState("Wave", rig::HeadClip("Wave", 30.0f));
    Animator& a = Start();
    Frames(10);
    // Layer -1: the first layer holding "Wave" is layer 1.
    a.CrossFadeInFixedTime("Wave", 0.0f);
    // Names layer 0 explicitly. This request and the one above go to different layers, so a single
    // step has to carry out both.
    a.CrossFadeInFixedTime("Once", 0.0f, 0);
    world.Step(DT);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Wave"));
    const AnimatorStateInfo once = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(once.IsName("Once"));
    // One step of 1/60 s into a 0.5 s clip is about 0.033. The ten frames played before the cut
    // must not carry over into the new state.
    EXPECT_NEAR(once.normalizedTime, DT / 0.5f, 1e-5f);
    EXPECT_NEAR(once.length, 0.5f, 1e-6f);
    // An unknown state is reported and changes nothing.
    LogCapture log;
    a.CrossFadeInFixedTime("Nowhere", 0.1f);
    a.CrossFadeInFixedTime("Wave", 0.1f, 0);  // not on layer 0
    world.Step(DT);
    // One warning for the name that no layer holds and one for Wave, which exists but not on the
    // layer asked for.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Once"));
}

TEST_F(AnimatorTest, TransitionsFollowConditionsExitTimesAndAnyState) {
    HeadStates();
    // A duration of 0 makes the change readable after a single step, with no fade in between.
    auto* toB = controller->AddTransition(0, "A", "B", 0.0f);
    toB->conditions.push_back(
        AnimatorController::Condition(AnimatorConditionMode::Greater, "Speed", 0.5f));
    // Conditions on one transition are joined by "and": Speed above 0.5 is not enough while Flag
    // is false.
    toB->conditions.push_back(AnimatorController::Condition(AnimatorConditionMode::If, "Flag"));
    auto* onceBack = controller->AddTransition(0, "Once", "A", 0.0f);
    onceBack->hasExitTime = true;
    // Exit time counts in clip lengths, so 1.0 on the 0.5 s clip means after about 30 frames.
    onceBack->exitTime = 1.0f;
    // Applies from whichever state is playing, here B, so no transition from B to Once has to
    // exist.
    auto* any = controller->AddAnyStateTransition(0, "Once", 0.0f);
    any->conditions.push_back(AnimatorController::Condition(AnimatorConditionMode::If, "Go"));
    Animator& a = Start();

    a.SetFloat("Speed", 1.0f);  // one condition of two
    Frames(3);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
    a.SetBool("Flag", true);
    world.Step(DT);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));

    a.SetTrigger("Go");
    world.Step(DT);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Taking the transition clears the trigger, and GetBool can read that. A trigger left set
    // would keep the any-state rule armed.
    EXPECT_FALSE(a.GetBool("Go"));  // consumed
    // Not again into itself, and back to A only once the 0.5 s clip has played out.
    Frames(28);
    // The trigger's frame and these 28 make 29 frames, about 0.483 s, just short of the clip's 0.5
    // s.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Now 32 frames, about 0.533 s, so the exit time has passed.
    Frames(3);
    // Speed and Flag still satisfy the transition from A to B, so A may already have handed on to
    // B. Either name proves that Once was left.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A") ||
                a.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, BlendTreeStatePlaysTheClipsForTheParameter) {
    controller->AddFloat("Speed");
    auto& base = controller->AddLayer("Base");
    auto& move = base.AddState("Move");
    // Ties the tree to the controller parameter by name, which is why SetFloat alone steers the
    // blend below.
    move.tree.SetParameters("Speed");
    move.tree.AddChild(rig::HeadClip("Idle", 0.0f), 0.0f);
    move.tree.AddChild(rig::HeadClip("Walk", 40.0f), 1.0f);
    move.tree.AddChild(rig::HeadClip("Run", 80.0f), 2.0f);
    Animator& a = Start();
    struct Case {
        float speed;
        float yaw;
    };
    // At 1.5 the speed lies midway between Walk and Run, so the yaw is (40 + 80) / 2 = 60. At 5 it
    // lies past the last threshold and stays on Run's 80.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 40.0f}, Case{2.0f, 80.0f}, Case{1.5f, 60.0f},
                          Case{5.0f, 80.0f}}) {
        a.SetFloat("Speed", c.speed);
        world.Step(DT);
        EXPECT_NEAR(rig::HeadYaw(a), c.yaw, 0.2f) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, UpperLayerOverridesItsMaskedBonesByItsWeight) {
    HeadStates();
    auto& upper = controller->AddLayer("Upper");
    // The mask has one bit per bone, placed by the bone's enum value; here the layer reaches the
    // head alone.
    upper.boneMask = 1u << static_cast<int>(HumanBodyBones::Head);
    upper.AddState("Look", rig::HeadClip("Look", 80.0f));
    Animator& a = Start();
    a.SetLayerWeight(1, 0.5f);
    world.Step(DT);
    // The base state A holds the head at 0 and Look holds it at 80, so a weight of 0.5 lands on
    // 40.
    EXPECT_NEAR(rig::HeadYaw(a), 40.0f, 0.2f);
    a.SetLayerWeight(0, 0.0f);  // the base layer always counts fully
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesAlone) {
    HeadStates();
    Animator& a = Start();
    a.CrossFadeInFixedTime("B", 0.0f);
    world.Step(DT);
    a.SetEnabled(false);
    Transform* head = a.GetBoneTransform(HumanBodyBones::Head);
    // A roll about Z, which none of these clips produces, so one write by the animator would show.
    head->SetLocalRotation(Quaternion::Euler(0, 0, 33));
    Frames(5);
    // Compared exactly, since even a small blend towards the clip would count as a write. The
    // expected side is normalised to match the stored rotation.
    EXPECT_EQ(head->LocalRotation(), Quaternion::Euler(0, 0, 33).Normalized());
    a.SetEnabled(true);
    world.Step(DT);
    // Enabling resumes in B, where the cut left it; a restart in A would read 0 here.
    EXPECT_NEAR(rig::HeadYaw(a), 90.0f, 0.1f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectUnlessAComponentTakesIt) {
    controller->AddLayer("Base").AddState("Walk", rig::Clip("Walk", 1.2f, true, 1.5f));
    // The clip travels along its own +Z. Turned by 90 degrees this becomes world +X, so the test
    // also shows that the motion follows the object's facing.
    body.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
    Animator& a = Start();
    const Vector3 start = body.GetTransform().Position();
    // The first step ran inside Start, so these 72 frames bring the clip to its loop point. A wrap
    // handled wrongly would throw the object back by a full cycle.
    Frames(72);  // one more cycle of 1.2 s
    const Vector3 moved = body.GetTransform().Position() - start;
    EXPECT_NEAR(moved.x, 1.5f * 1.2f, 0.01f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    // The clip's hips bob by 1 cm, and that bob must not leak into the object's height.
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(a.deltaPosition().x, 1.5f * DT, 1e-4f);
    // The clip has no rotation track for the hips, so the turn is exactly identity and not merely
    // close to it.
    EXPECT_EQ(a.deltaRotation(), Quaternion::identity);
    // The hips stay above the object: the travel is not also in the pose.
    EXPECT_NEAR(a.GetBoneTransform(HumanBodyBones::Hips)->LocalPosition().z, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, AfterAnimationHandlerGetsTheMotionAndTheObjectStays) {
    controller->AddLayer("Base").AddState("Walk", rig::Clip("Walk", 1.2f, true, 1.5f));
    auto& taker = body.AddComponent<MotionTaker>();
    Animator& a = Start();
    const Vector3 start = body.GetTransform().Position();
    taker.taken = Vector3::zero;
    Frames(72);
    // Exact equality: with a component taking the motion, the animator must not shift the object
    // by even a rounding error.
    EXPECT_EQ(body.GetTransform().Position(), start);
    // The body is not turned here, so the travel shows on +Z: 1.5 m/s for 1.2 s is 1.8 m.
    EXPECT_NEAR(taker.taken.z, 1.8f, 0.01f);
    // The root position tells where this frame's motion would put the object, even though nobody
    // moved it there.
    EXPECT_EQ(a.rootPosition(), start + a.deltaPosition());
    // The hook sees this frame's animated pose on the bones.
    EXPECT_EQ(taker.hipsDuringHook, a.GetBoneTransform(HumanBodyBones::Hips)->LocalPosition());
}

TEST_F(AnimatorTest, HooksRunAtTheAnimationPointOfTheFrame) {
    auto& layer = controller->AddLayer("Base");
    // IK passes are switched on per layer; without this the "ik" line would be absent from the
    // journal.
    layer.iKPass = true;
    layer.AddState("Walk", rig::Clip("Walk", 1.2f, true, 1.5f));
    body.AddComponent<MotionTaker>();
    body.AddComponent<FootPlanter>();
    // Runs a whole frame while the journal is still null, so start-up calls stay out of the
    // recorded order.
    Start();
    std::vector<std::string> lines;
    journal = &lines;
    world.Step(DT);
    journal = nullptr;
    // FootPlanter has neither a frame nor a late hook, so those lines come once, from MotionTaker.
    // Root motion is handed out before the IK pass, and both come before late updates.
    EXPECT_EQ(lines, (std::vector<std::string>{"frame", "after-animation", "ik", "late"}));
}

TEST_F(AnimatorTest, FootGoalOneCentimetreBelowIsReachedWithinAMillimetre) {
    auto& layer = controller->AddLayer("Base");
    layer.iKPass = true;
    // With the knee at 20 degrees, hip and ankle are 2 x 0.45 x cos(10) = 0.886 m apart. A goal 1
    // cm lower therefore stays within the leg's full length of 0.9 m; a straight leg could not
    // reach it.
    layer.AddState("Stand", rig::Clip("Stand", 1.0f, true, 0.0f, 20.0f, 0.97f));
    // Gives the controller a layer without an IK pass, so that the check of the recorded layer
    // indices can fail.
    controller->AddLayer("NoIK").AddState("Empty");
    auto& planter = body.AddComponent<FootPlanter>();
    // The same animation without IK, to compare against.
    SceneObject& twin = rig::Build("Twin");
    twin.AddComponent<Animator>().SetController(controller);
    Animator& a = Start();
    Frames(3);
    Transform* foot = a.GetBoneTransform(HumanBodyBones::LeftFoot);
    EXPECT_LT(Vector3::Distance(foot->Position(), planter.goal), 1e-3f);
    EXPECT_EQ(planter.layers.back(), 0);  // only the layer with an IK pass
    for (int l : planter.layers)
        EXPECT_EQ(l, 0);
    // Goals last one pass: when nobody sets them the animated limb comes back.
    Transform* twinFoot = twin.GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::LeftFoot);
    // Measured against the twin, this shows that the goal was set from the animated pose and that
    // the offset did not grow over the frames.
    EXPECT_NEAR(foot->Position().y, twinFoot->Position().y - 0.01f, 1e-3f);
    planter.active = false;
    world.Step(DT);
    // Far tighter than the millimetre above: the whole correction has to be gone after one step,
    // with nothing left of the last solve.
    EXPECT_LT(Vector3::Distance(foot->Position(), twinFoot->Position()), 1e-5f);
}

TEST_F(AnimatorTest, LookAtTurnsTheHeadByWeightAndClamp) {
    struct LookAt : Component {
        float weight = 1, body = 0, head = 1, clamp = 0;
        void OnIKPass(int) override {
            auto* a = GetSceneObject().GetComponent<Animator>();
            // The rig's head sits at 1.0 + 0.1 + 0.2 + 0.25 + 0.1 = 1.65 m. A target 10 m to the
            // side at 1.75 m is under one degree above it, so the turn is almost pure yaw of 90
            // degrees.
            a->SetLookAtPosition(GetTransform().Position() +
                                 Vector3(10, 1.75f, 0));  // to the right
            a->SetLookAtWeight(weight, body, head, 0.0f, clamp);
        }
    };
    auto& layer = controller->AddLayer("Base");
    layer.iKPass = true;
    // A state without a clip keeps the rest pose, so any yaw measured below comes from the
    // look-at.
    layer.AddState("Still");
    auto& look = body.AddComponent<LookAt>();
    Animator& a = Start();
    Transform* head = a.GetBoneTransform(HumanBodyBones::Head);
    // Reads the world forward and not the local rotation as rig::HeadYaw does, because the chest
    // may take part of the turn.
    auto yaw = [&] {
        const Vector3 f = head->Forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    };
    struct Case {
        float weight, body, clamp, expectedYaw;
    };
    // Half the weight gives half the turn, 45. Clamp 1 allows no turn and clamp 0.75 stops it at
    // 45. With the body weight on, the head still ends at 90, so the chest's share is not added on
    // top.
    for (const Case& c : {Case{1, 0, 0, 90}, Case{1, 1, 0, 90}, Case{0.5f, 0, 0, 45},
                          Case{1, 0, 1, 0}, Case{1, 0, 0.75f, 45}, Case{0, 0, 0, 0}}) {
        look.weight = c.weight;
        look.body = c.body;
        look.clamp = c.clamp;
        world.Step(DT);
        EXPECT_NEAR(yaw(), c.expectedYaw, 1.0f)
            << "weight " << c.weight << " body " << c.body << " clamp " << c.clamp;
    }
    // With the body weight the chest turns too.
    look.weight = 1;
    look.body = 1;
    look.clamp = 0;
    world.Step(DT);
    // The chest rests at identity, so its angle to identity is exactly how far it turned.
    EXPECT_GT(Quaternion::Angle(a.GetBoneTransform(HumanBodyBones::Chest)->Rotation(),
                                Quaternion::identity),
              20.0f);
}

TEST_F(AnimatorTest, RootRotationTurnsTheObjectByTheClipsYaw) {
    // Hips turning steadily 90 degrees right over 1 s while walking forwards at 1 m/s.
    auto turn = std::make_shared<AnimationClip>("Turn", 1.0f, true);
    std::vector<PositionKey> hips;
    std::vector<RotationKey> yaw;
    // Eleven keys 0.1 s apart: each adds 9 degrees of yaw and 0.1 m forwards, ending at 90 degrees
    // and 1 m.
    for (int k = 0; k <= 10; ++k) {
        const float t = 0.1f * static_cast<float>(k);
        hips.push_back({t, {0.0f, 0.99f, t}});
        yaw.push_back({t, Quaternion::Euler(0.0f, 90.0f * t, 0.0f)});
    }
    turn->SetHipsPositionTrack(hips);
    turn->SetRotationTrack(HumanBodyBones::Hips, yaw);
    // The rate comes from the hips rotation track: 90 degrees over a length of 1 s.
    EXPECT_NEAR(turn->RootYawRate(), 90.0f, 1e-3f);
    controller->AddLayer("Base").AddState("Turn", turn);
    Animator& a = Start();
    // One frame's share of the turn is 90 / 60 = 1.5 degrees.
    EXPECT_NEAR(Quaternion::Angle(a.deltaRotation(), Quaternion::identity), 90.0f * DT, 1e-2f);
    const Quaternion start = body.GetTransform().Rotation();
    // Sixty frames are a whole loop. The track jumps from 90 back to 0 at its end, and that jump
    // must not unwind the object's turn.
    Frames(60);  // one second
    EXPECT_NEAR(Quaternion::Angle(start, body.GetTransform().Rotation()), 90.0f, 0.1f);
    // Angle has no sign, so this checks the direction: seen from the starting rotation, forwards
    // must now point to +X.
    EXPECT_NEAR((Quaternion::Inverse(start) * body.GetTransform().Rotation() * Vector3::forward).x,
                1.0f, 1e-3f);  // turned right
    // The turn is the object's: the hips keep facing along it.
    const Transform* hipsBone = a.GetBoneTransform(HumanBodyBones::Hips);
    // The yaw was moved to the object. Left in the pose as well, it would turn the hips twice.
    EXPECT_LT(Quaternion::Angle(hipsBone->LocalRotation(), Quaternion::identity), 0.1f);
    EXPECT_EQ(a.rootRotation(), body.GetTransform().Rotation());
}

TEST_F(AnimatorTest, HandGoalsAndRotationGoalsByWeight) {
    struct Reacher : Component {
        Vector3 handGoal;
        Quaternion footGoal = Quaternion::Euler(30.0f, 0.0f, 0.0f);
        float rotationWeight = 1.0f;
        void OnIKPass(int) override {
            auto* a = GetSceneObject().GetComponent<Animator>();
            // The right upper arm starts at (0.17, 1.5, 0), so this goal is about 0.46 m away. The
            // arm is 0.28 + 0.25 = 0.53 m long, so it reaches the goal only with a bent elbow.
            handGoal = GetTransform().Position() + Vector3(0.35f, 1.2f, 0.3f);
            a->SetIKPosition(AvatarIKGoal::RightHand, handGoal);
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
            a->SetIKRotation(AvatarIKGoal::LeftFoot, footGoal);
            a->SetIKRotationWeight(AvatarIKGoal::LeftFoot, rotationWeight);
        }
    };
    auto& layer = controller->AddLayer("Base");
    layer.iKPass = true;
    layer.AddState("Still");
    auto& reacher = body.AddComponent<Reacher>();
    Animator& a = Start();
    Frames(2);
    const Transform* hand = a.GetBoneTransform(HumanBodyBones::RightHand);
    const Transform* shoulder = a.GetBoneTransform(HumanBodyBones::RightUpperArm);
    const Transform* elbow = a.GetBoneTransform(HumanBodyBones::RightLowerArm);
    const Transform* foot = a.GetBoneTransform(HumanBodyBones::LeftFoot);
    EXPECT_LT(Vector3::Distance(hand->Position(), reacher.handGoal), 1e-3f);
    // The elbow bends down and back off the shoulder-hand line, as an arm does, not up.
    const Vector3 line = (hand->Position() - shoulder->Position()).Normalized();
    const Vector3 offElbow = elbow->Position() - shoulder->Position();
    // Takes away the part along the shoulder-hand line; what is left is how far, and to which
    // side, the elbow stands off it.
    const Vector3 bend = offElbow - line * Vector3::Dot(offElbow, line);
    // At least 2 cm, otherwise the sign of the bend checked next would be little more than noise.
    EXPECT_GT(bend.Magnitude(), 0.02f);
    EXPECT_LT(bend.y, 0.0f);
    EXPECT_LT(Quaternion::Angle(foot->Rotation(), reacher.footGoal), 0.05f);
    reacher.rotationWeight = 0.5f;
    world.Step(DT);
    // The foot's animated rotation is identity, so half the weight covers half of the 30 degrees.
    EXPECT_NEAR(Quaternion::Angle(foot->Rotation(), Quaternion::identity), 15.0f, 0.1f);
}

// NaN and infinities never reach a parameter: the last value stays and one error names the
// animator's object and the parameter; a value past float range does not break the damping.
TEST_F(AnimatorTest, NonFiniteFloatParametersAreRefusedOnce) {
    HeadStates();
    Animator& a = Start();
    LogCapture capture;
    a.SetFloat("Speed", 0.75f);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        a.SetFloat("Speed", v);
        // The damped overload needs its own refusal: one NaN mixed into the smoothing would stay
        // in the value from then on.
        a.SetFloat("Speed", v, 0.1f, DT);
        EXPECT_EQ(a.GetFloat("Speed"), 0.75f);
    }
    // Three bad values through two overloads are six refused writes, yet one report.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("parameter \"Speed\""));
    a.SetFloat("Speed", 3.0e38f, 0.1f, DT);
    EXPECT_TRUE(std::isfinite(a.GetFloat("Speed")));
    // Heading for -3.0e38 from a large positive value can span up to 6.0e38, beyond the float
    // maximum of about 3.4e38, so a plain float difference could become infinite.
    for (int i = 0; i < 5; ++i)
        a.SetFloat("Speed", -3.0e38f, 0.01f, DT);
    EXPECT_TRUE(std::isfinite(a.GetFloat("Speed")));
}

// A bone missing from one skeleton changes nothing on the bones it has: two bodies, one with
// some bones unbound, play the same controller (a blend tree, a transition, a masked upper layer)
// and their bound bones and objects get the same bits every frame.
TEST_F(AnimatorTest, UnboundBonesLeaveTheBoundOnesAsTheyWere) {
    controller->AddFloat("Speed");
    controller->AddTrigger("Go");
    auto& base = controller->AddLayer("Base");
    auto& move = base.AddState("Move");
    move.tree.SetParameters("Speed");
    move.tree.AddChild(rig::Clip("Walk", 1.0f, true, 1.5f, 10.0f), 0.0f);
    move.tree.AddChild(rig::Clip("Run", 0.7f, true, 4.0f, 30.0f, 0.95f), 1.0f);
    base.AddState("Turn", rig::HeadClip("Turn", 70.0f));
    controller->AddTransition(0, "Move", "Turn", 0.25f)
        ->conditions.push_back(AnimatorController::Condition(AnimatorConditionMode::If, "Go"));
    auto& upper = controller->AddLayer("Upper");
    // Covers one bone that the partial body lacks, the head, and one that it keeps, so the masked
    // blend runs with and without its target.
    upper.boneMask = (1u << static_cast<int>(HumanBodyBones::Head)) |
                     (1u << static_cast<int>(HumanBodyBones::LeftUpperLeg));
    upper.AddState("Look", rig::HeadClip("Look", -50.0f));

    Animator& full = Start();
    full.SetLayerWeight(1, 0.4f);
    SceneObject& other = rig::Build("Other");
    Animator& partial = other.AddComponent<Animator>();
    partial.SetController(controller);
    partial.SetLayerWeight(1, 0.4f);
    // Leaving out the hips matters most: root motion has to come from the clip and not from the
    // bone.
    const HumanBodyBones unbound[] = {HumanBodyBones::Hips, HumanBodyBones::LeftLowerLeg,
                                      HumanBodyBones::Head, HumanBodyBones::Chest};
    for (HumanBodyBones b : unbound)
        partial.GetSkeleton().SetBone(b, nullptr);
    world.Step(DT);  // the partial one starts
    // The full body already ran a frame in Start. Restarting the states on both animators lines up
    // their clocks, without which no later frame could match.
    full.Play(Animator::StringToHash("Move"), 0);
    partial.Play(Animator::StringToHash("Move"), 0);
    full.Play(Animator::StringToHash("Look"), 1);
    partial.Play(Animator::StringToHash("Look"), 1);
    // Both start from the same pose: the full body's bones, put back to where the partial's are.
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        Transform* t = full.GetBoneTransform(static_cast<HumanBodyBones>(b));
        Transform* u = partial.GetBoneTransform(static_cast<HumanBodyBones>(b));
        if (t && u) {
            t->SetLocalRotation(u->LocalRotation());
            t->SetLocalPosition(u->LocalPosition());
        }
    }
    body.GetTransform().SetPositionAndRotation(other.GetTransform().Position(),
                                               other.GetTransform().Rotation());

    // Turns the components into a vector, so the comparison has no tolerance and a failure prints
    // the numbers.
    auto bits = [](const Quaternion& q) { return std::vector<float>{q.x, q.y, q.z, q.w}; };
    auto vbits = [](const Vector3& v) { return std::vector<float>{v.x, v.y, v.z}; };
    int compared = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // Climbs from 0.3 to 0.96 over 45 frames and then holds 0.8, which covers both a changing
        // and a steady blend.
        const float speed = frame < 45 ? 0.3f + 0.015f * static_cast<float>(frame) : 0.8f;
        full.SetFloat("Speed", speed);
        partial.SetFloat("Speed", speed);
        // Leaves 30 frames, 0.5 s, for a fade of 0.25 s, so the loop also covers the state after
        // it.
        if (frame == 60) {
            full.SetTrigger("Go");
            partial.SetTrigger("Go");
        }
        world.Step(DT);
        // Asserts and not expectations: after a first mismatch the later frames would differ too
        // and bury the cause.
        ASSERT_EQ(vbits(full.deltaPosition()), vbits(partial.deltaPosition())) << frame;
        ASSERT_EQ(bits(full.deltaRotation()), bits(partial.deltaRotation())) << frame;
        ASSERT_EQ(vbits(body.GetTransform().Position()), vbits(other.GetTransform().Position()));
        for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
            Transform* u = partial.GetBoneTransform(static_cast<HumanBodyBones>(b));
            if (!u)
                continue;
            // Used without a null check because no bone of the full body was unbound.
            Transform* t = full.GetBoneTransform(static_cast<HumanBodyBones>(b));
            ASSERT_EQ(bits(t->LocalRotation()), bits(u->LocalRotation())) << frame << " bone " << b;
            ASSERT_EQ(vbits(t->LocalPosition()), vbits(u->LocalPosition())) << frame;
            ++compared;
        }
    }
    EXPECT_TRUE(partial.IsInTransition(0) || partial.GetCurrentStateName(0) == "Turn");
    // Proves that the loop really compared bones: 90 frames times the bones left after four were
    // unbound. A bone that failed to bind by name would show here too.
    EXPECT_EQ(compared, 90 * (HUMAN_BONE_COUNT - 4));
}

// The animator takes identity for a root yaw of +0 degrees instead of asking AngleAxis: the same
// bits, and a clip without yaw leaves the object's rotation exactly as it was.
TEST_F(AnimatorTest, NoRootYawIsTheIdentityTurn) {
    const Quaternion q = Quaternion::AngleAxis(0.0f, Vector3::up);
    // Looks at the raw bits because -0 and +0 compare equal as floats; zero bits mean +0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(q.x), 0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(q.y), 0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(q.z), 0u);
    EXPECT_EQ(q.w, 1.0f);
    // The head clips have no hips track, so they give the object neither travel nor yaw.
    HeadStates();
    Animator& a = Start();
    body.GetTransform().SetRotation(Quaternion::Euler(0, 30.0f, 0));
    const Quaternion before = body.GetTransform().Rotation();
    world.Step(DT);
    EXPECT_EQ(a.deltaRotation(), Quaternion::identity);
    // The expected value goes through the same multiply and normalise as a real turn would, so
    // exact equality is a fair demand.
    EXPECT_EQ(a.rootRotation(), (Quaternion::identity * before).Normalized());
}
