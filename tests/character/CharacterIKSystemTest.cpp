#include "game/character/CharacterIKSystem.h"

#include <gtest/gtest.h>

#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/animation/HumanBodyBones.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"
#include "tests/support/AllocationCounter.h"

using namespace course;
using engine::AvatarIKGoal;
using Tarnwick::INC;
using Tarnwick::Runtime::CharacterIKSystem;

namespace {

// Records the goals the IK component set in this pass (the animator clears them after the
// solve); it sits after the IK component, so it runs after it.
class GoalRecorder : public engine::Component {
public:
    float leftFootWeight = -1.0f;
    engine::Vector3 leftFootPosition;
    float leftHandWeight = -1.0f;
    float rightHandWeight = -1.0f;
    void OnIKPass(int) override {
        engine::Animator* a = GetSceneObject().GetComponent<engine::Animator>();
        leftFootWeight = a->GetIKPositionWeight(AvatarIKGoal::LeftFoot);
        leftFootPosition = a->GetIKPosition(AvatarIKGoal::LeftFoot);
        leftHandWeight = a->GetIKPositionWeight(AvatarIKGoal::LeftHand);
        rightHandWeight = a->GetIKPositionWeight(AvatarIKGoal::RightHand);
    }
};

// Opens the foot pass to the test.
class FootPassIK : public CharacterIKSystem {
public:
    using CharacterIKSystem::FootIKProcessing;
};

// The course character with an IK pass on its animator layer, stand-in foot bones (children at
// chosen places) and the IK component.
struct IKRig : Rig {
    CharacterIKSystem* ik = nullptr;
    GoalRecorder* goals = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Transform* rightFoot = nullptr;

    IKRig(Vector3 leftLocal, Vector3 rightLocal) {
        auto controller = MakeAnimatorController();
        controller->Layers()[0].iKPass = true;
        animator->SetController(controller);
        leftFoot = &Child("LeftFoot", leftLocal);
        rightFoot = &Child("RightFoot", rightLocal);
        ik = &player->AddComponent<CharacterIKSystem>();
        ik->SetLeftFoot(leftFoot);
        ik->SetRightFoot(rightFoot);
        goals = &player->AddComponent<GoalRecorder>();
    }
    engine::Transform& Child(const std::string& name, Vector3 local) {
        engine::SceneObject& o = world.Scenes().ActiveScene().CreateObject(name);
        o.GetTransform().SetParent(&player->GetTransform(), false);
        o.GetTransform().SetLocalPosition(local);
        return o.GetTransform();
    }
};

TEST(CharacterIKSystemTest, ANewComponentHasTheDocumentedSettings) {
    const CharacterIKSystem ik;
    EXPECT_EQ(ik.GetGroundLayer(), engine::LayerMask{1u});
    EXPECT_FLOAT_EQ(ik.GetFootOffset(), 0.125f);
    EXPECT_FLOAT_EQ(ik.GetDeltaAmplifier(), 1.75f);
    EXPECT_FLOAT_EQ(ik.GetColliderSmooth(), 17.5f);
    EXPECT_FALSE(ik.ProcessFootRotation());
    EXPECT_FLOAT_EQ(ik.GetLookWeight(), 1.0f);
    EXPECT_FLOAT_EQ(ik.GetClampWeight(), 1.0f);
    EXPECT_FLOAT_EQ(ik.GetHandIKSmooth(), 7.0f);
    EXPECT_TRUE(ik.IKIsActive());
    EXPECT_FLOAT_EQ(ik.GetHandWeight(), 0.0f);
    EXPECT_EQ(ik.GetLookTarget(), nullptr);
}

TEST(CharacterIKSystemTest, OneFootOnAStepShortensTheStandingColliderAndMovingRestoresIt) {
    // A 0.2 m step under the left foot only (the capsule stands on the flat ground).
    IKRig rig({-2.0f, 0.1f, 0.0f}, {2.0f, 0.1f, 0.0f});
    Box(rig.world.Scenes().ActiveScene(), "Step", {-2.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f});
    EXPECT_FLOAT_EQ(rig.ik->GetCacheColliderHeight(), HEIGHT);
    rig.Seconds(1.0f);
    EXPECT_NEAR(rig.ik->GetLeftFootY(), 0.2f + 0.125f, 0.005f);
    EXPECT_NEAR(rig.ik->GetRightFootY(), 0.125f, 0.005f);
    EXPECT_NEAR(rig.controller->GetColliderHeight(), HEIGHT - 0.35f, 0.01f);

    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(0.5f);
    EXPECT_GE(rig.HorizontalSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(rig.controller->GetColliderHeight(), HEIGHT);
}

TEST(CharacterIKSystemTest, AMovingCharactersRaisedFootIsNotPulledDownToTheGround) {
    // The left foot bone 0.12 m up (in mid-stride), the ground within its probe; soles on the
    // ground with no offset.
    IKRig rig({-0.1f, 0.12f, 0.0f}, {0.1f, 0.0f, 0.0f});
    rig.ik->SetFootOffset(0.0f);
    rig.Seconds(0.5f);
    EXPECT_NEAR(rig.goals->leftFootPosition.y, 0.0f, 2e-3f);  // standing: planted
    rig.Axis(INC::CHAR_VERTICAL, 0.5f);                       // walking
    rig.Seconds(0.5f);
    ASSERT_GE(rig.HorizontalSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(rig.goals->leftFootWeight, 1.0f);
    EXPECT_NEAR(rig.goals->leftFootPosition.y, 0.12f, 2e-3f);  // left in the air
}

TEST(CharacterIKSystemTest, TheStandingColliderIgnoresTheStancesCentimetreAndTheAir) {
    struct Case {
        float step;  // m under the left foot
        bool airborne;
        float height;
    };
    for (const Case& c : {Case{0.015f, false, HEIGHT}, Case{0.03f, false, HEIGHT - 0.0525f},
                          Case{0.2f, true, HEIGHT}}) {
        SCOPED_TRACE(c.step);
        IKRig rig({-2.0f, 0.1f, 0.0f}, {2.0f, 0.1f, 0.0f});
        Box(rig.world.Scenes().ActiveScene(), "Step", {-2.0f, c.step * 0.5f, 0.0f},
            {1.0f, c.step, 1.0f});
        if (c.airborne)
            rig.Teleport({0, 20, 0});  // falling: the feet find nothing, the height stays
        rig.Seconds(c.airborne ? 0.5f : 1.0f);
        EXPECT_NEAR(rig.controller->GetColliderHeight(), c.height, 0.005f);
    }
}

TEST(CharacterIKSystemTest, TheFootProbeIsLongWhenStandingAndShortWhenRunning) {
    IKRig rig({-0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.0f});
    auto& pass = rig.player->AddComponent<FootPassIK>();
    rig.Frames(2);
    const Vector3 foot{1.0f, 2.0f, 3.0f};
    struct Case {
        float speed;  // m/s, horizontal
        float legDistance;
        float above, below;  // m from the foot
    };
    for (const Case& c : {Case{0.0f, 1.25f, 1.5f, 0.625f}, Case{4.2f, 0.2f, 0.45f, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        // A vertical part does not count.
        rig.body->SetVelocity({c.speed * 0.6f, -3.0f, c.speed * 0.8f});
        EXPECT_NEAR(rig.ik->GetStateBasedLegDistance(), c.legDistance, 1e-5f);
        pass.FootIKProcessing();
        EXPECT_NEAR(pass.GetLegDistance(), c.legDistance, 1e-5f);
        EXPECT_NEAR(pass.GetFootOrigin(foot).y - foot.y, c.above, 1e-5f);
        EXPECT_NEAR(foot.y - pass.GetFootTarget(foot).y, c.below, 1e-5f);
    }
    EXPECT_FLOAT_EQ(CharacterIKSystem::GetPlaneSpeed({3, 100, 4}), 5.0f);
}

TEST(CharacterIKSystemTest, AFootIsPlacedOnSolidGroundButNotOnATriggerVolume) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger);
        // The left foot 3 m up, over a box whose top is 0.3 m below it: out of the ground's reach.
        IKRig rig({-2.0f, 3.0f, 0.0f}, {2.0f, 0.1f, 0.0f});
        engine::SceneObject& box =
            Box(rig.world.Scenes().ActiveScene(), "Box", {-2.0f, 2.5f, 0.0f}, {1, 0.4f, 1});
        box.GetComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
        rig.Frames(3);
        if (trigger) {
            EXPECT_FLOAT_EQ(rig.goals->leftFootWeight, 0.0f);
            EXPECT_FLOAT_EQ(rig.ik->GetLeftFootY(), 0.0f);  // never placed
        } else {
            EXPECT_FLOAT_EQ(rig.goals->leftFootWeight, 1.0f);
            EXPECT_NEAR(rig.goals->leftFootPosition.y, 2.7f + 0.125f, 1e-3f);
            EXPECT_NEAR(rig.ik->GetLeftFootY(), 2.825f, 1e-3f);
        }
    }
}

TEST(CharacterIKSystemTest, TheHandWeightBlendsInAtTheFrameRate) {
    struct Case {
        float frame;  // s
        int frames;
        float weight;
        float tolerance;
    };
    for (const Case& c : {Case{1.0f / 60.0f, 60, 0.90f, 0.005f}, Case{1.0f / 7.0f, 1, 1.0f, 0.0f},
                          Case{0.25f, 1, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.frame);
        IKRig rig({-0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.0f});
        rig.ik->SetLeftHandTarget(&rig.Child("LeftHandle", {-0.3f, 1.2f, 0.6f}));
        rig.ik->SetRightHandTarget(&rig.Child("RightHandle", {0.3f, 1.2f, 0.6f}));
        rig.frameDelta = c.frame;
        rig.Frames(c.frames);
        EXPECT_NEAR(rig.ik->GetHandWeight(), c.weight, c.tolerance + 1e-6f);
        EXPECT_FLOAT_EQ(rig.goals->leftHandWeight, rig.ik->GetHandWeight());
        EXPECT_FLOAT_EQ(rig.goals->rightHandWeight, rig.ik->GetHandWeight());
    }
}

TEST(CharacterIKSystemTest, WithOneHandTargetThatHandsWeightSinksAway) {
    IKRig rig({-0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.0f});
    engine::Transform& left = rig.Child("LeftHandle", {-0.3f, 1.2f, 0.6f});
    rig.ik->SetLeftHandTarget(&left);
    rig.ik->SetRightHandTarget(&rig.Child("RightHandle", {0.3f, 1.2f, 0.6f}));
    rig.Seconds(1.0f);
    const float held = rig.ik->GetHandWeight();
    rig.ik->SetRightHandTarget(nullptr);
    rig.Seconds(1.0f);
    EXPECT_LT(rig.ik->GetHandWeight(), held * 0.15f);
    EXPECT_FLOAT_EQ(rig.goals->leftHandWeight, rig.ik->GetHandWeight());
    EXPECT_FLOAT_EQ(rig.goals->rightHandWeight, 0.0f);  // not driven at all
}

TEST(CharacterIKSystemTest, SwitchedOffItLeavesTheColliderAndTheGoalsAlone) {
    IKRig rig({-2.0f, 0.1f, 0.0f}, {2.0f, 0.1f, 0.0f});
    Box(rig.world.Scenes().ActiveScene(), "Step", {-2.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f});
    rig.ik->IKIsActive(false);
    rig.Seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.controller->GetColliderHeight(), HEIGHT);
    EXPECT_FLOAT_EQ(rig.goals->leftFootWeight, 0.0f);
}

// Input, physics and animation, and the keyboard source, for the humanoid template's character.
engine::Scene& HumanoidWorld(engine::World& world) {
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimationSystem>();
    engine::Scene& scene = world.Scenes().ActiveScene();
    scene.CreateObject("Input").AddComponent<Tarnwick::Runtime::StandaloneController>();
    return scene;
}

// The humanoid template's character standing across a slope (it rises to its left): after the
// collider has shortened, both soles rest on the slope.
TEST(CharacterIKSystemTest, TheHumanoidsFeetEndOnARampSurface) {
    engine::World world;
    engine::Scene& scene = HumanoidWorld(world);
    constexpr float DEGREES = 12.0f;
    const Quaternion tilt = Quaternion::Euler(0, 0, DEGREES);  // rises towards -x
    const Vector3 normal = tilt * Vector3::up;
    Box(scene, "Ramp", -normal * 0.5f, {20, 1, 20}, tilt);
    auto surfaceY = [&](Vector3 p) {
        // On the plane through the origin with this normal.
        return -(normal.x * p.x + normal.z * p.z) / normal.y;
    };
    content::HumanoidOptions options;
    options.visuals = false;
    options.position = {0, 0.2f, 0};
    engine::SceneObject& player = content::HumanoidTemplate::Build(options);
    auto* ik = player.GetComponent<CharacterIKSystem>();
    ASSERT_NE(ik, nullptr);
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f);
    auto* animator = player.GetComponent<engine::Animator>();
    for (auto bone : {engine::HumanBodyBones::LeftFoot, engine::HumanBodyBones::RightFoot}) {
        SCOPED_TRACE(static_cast<int>(bone));
        const Vector3 ankle = animator->GetBoneTransform(bone)->Position();
        EXPECT_NEAR(ankle.y - ik->GetFootOffset(), surfaceY(ankle), 0.01f);
    }
    EXPECT_GT(ik->GetFootDelta(), 0.02f);
    auto* controller = player.GetComponent<TPController>();
    EXPECT_LT(controller->GetColliderHeight(), content::HumanoidTemplate::CAPSULE_HEIGHT - 0.02f);
}

TEST(CharacterIKSystemTest, SteadyFramesAllocateNothing) {
    IKRig rig({-2.0f, 0.1f, 0.0f}, {2.0f, 0.1f, 0.0f});
    Box(rig.world.Scenes().ActiveScene(), "Step", {-2.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f});
    rig.ik->SetLookTarget(&rig.Child("Look", {0, 1.6f, 10}));
    rig.ik->SetLeftHandTarget(&rig.Child("LeftHandle", {-0.3f, 1.2f, 0.6f}));
    rig.ik->SetRightHandTarget(&rig.Child("RightHandle", {0.3f, 1.2f, 0.6f}));
    rig.Seconds(0.5f);
    tarnwick::test::StartCountingAllocations();
    rig.Frames(30);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

// The humanoid template's character standing at the edge of a 0.2 m step, its left foot over
// the step and its right foot over the ground (as on the Playground): once the standing collider
// has shortened, the body has come down and both soles stand on what is below them.
TEST(CharacterIKSystemTest, TheHumanoidStandsWithOneFootOnAStepAndTheOtherOnTheGround) {
    engine::World world;
    engine::Scene& scene = HumanoidWorld(world);
    Box(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    constexpr float STEP = 0.2f;                                     // m
    Box(scene, "Step", {2.0f, 0.5f * STEP, 0}, {0.6f, STEP, 1.4f});  // edge at x = 2.3
    content::HumanoidOptions options;
    options.visuals = false;
    options.position = {2.33f, STEP, 0};
    engine::SceneObject& player = content::HumanoidTemplate::Build(options);
    auto* ik = player.GetComponent<CharacterIKSystem>();
    auto* animator = player.GetComponent<engine::Animator>();
    ASSERT_NE(ik, nullptr);
    for (int i = 0; i < 150; ++i)
        world.Step(1.0f / 60.0f);
    const Vector3 left = animator->GetBoneTransform(engine::HumanBodyBones::LeftFoot)->Position();
    const Vector3 right = animator->GetBoneTransform(engine::HumanBodyBones::RightFoot)->Position();
    ASSERT_LT(left.x, 2.3f);
    ASSERT_GT(right.x, 2.3f);
    EXPECT_NEAR(left.y - ik->GetFootOffset(), STEP, 0.02f);
    EXPECT_NEAR(right.y - ik->GetFootOffset(), 0.0f, 0.02f);
    // The body came down by half the shortening (the capsule shrinks about its centre).
    auto* controller = player.GetComponent<TPController>();
    EXPECT_NEAR(controller->GetColliderHeight(), content::HumanoidTemplate::CAPSULE_HEIGHT - 0.35f,
                0.01f);
    EXPECT_NEAR(player.GetTransform().Position().y, STEP - 0.175f, 0.01f);
}

}  // namespace
