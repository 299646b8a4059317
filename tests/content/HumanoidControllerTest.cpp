/*
 * Checks the humanoid's animator controller, first as data and then in motion. The plain tests
 * build it without a world and look at its parameters, states and blend weights. The fixture tests
 * run it on a character: they set parameters or ask for a cross fade, step the world and see which
 * state the first layer is in. Durations are turned into frame counts at 60 steps a second, so
 * what they expect depends on how many steps have passed since the last change.
 */
#include "content/humanoid/HumanoidController.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

using namespace engine;
using content::HumanoidController;
using H = content::HumanoidController;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Looks a state up in the first layer. A missing name is reported as a failure, but state 0 is
// returned so that the caller still gets a valid reference; the layer must therefore have at least
// one state. The reference points into the controller, which has to stay alive.
const AnimatorState& StateNamed(const AnimatorController& c, const char* name) {
    const auto& layer = c.Layers()[0];
    const int i = layer.FindStateByName(name);
    EXPECT_GE(i, 0) << name;
    return layer.states[i < 0 ? 0 : i];
}

// Name of the one clip the state's blend tree plays alone at (x, y); empty when it blends.
std::string SoleClip(const AnimatorState& state, float x, float y) {
    // Zeroed and sized for the largest tree, since ComputeWeights gets only a bare pointer.
    std::array<float, BlendTree::MAX_CHILDREN> w{};
    state.tree.ComputeWeights(x, y, w.data());
    for (std::size_t i = 0; i < state.tree.children.size(); ++i) {
        // Just under 1 to allow for rounding. With two clips at 0.5 each no child passes, and the
        // name comes back empty.
        if (w[i] > 0.999f)
            return state.tree.children[i].clip->Name();
    }
    return {};
}

// The system is added before the player is built, following the order of the members. Options is
// static because it is called while the fixture is still being constructed.
struct HumanoidAnimatorTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    SceneObject& player = content::HumanoidTemplate::Build(Options());
    Animator& animator = *player.GetComponent<Animator>();

    static content::HumanoidOptions Options() {
        content::HumanoidOptions o;
        o.physics = false;
        o.visuals = false;
        return o;
    }
    bool InState(const char* name) const {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(DT);
    }
};

}  // namespace

TEST(HumanoidControllerTest, HasTheParametersAndStatesTheCharacterUses) {
    // Has to exist before Build so that errors logged during it are counted.
    LogCapture log;
    const auto c = HumanoidController::Build();
    EXPECT_TRUE(c->Validate());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    using T = AnimatorControllerParameterType;
    struct Param {
        const char* name;
        T type;
    };
    for (const Param& p :
         {Param{"Speed", T::Float}, Param{"Direction", T::Float}, Param{"GroundDistance", T::Float},
          Param{"VerticalVelocity", T::Float}, Param{"MoveAmount", T::Int},
          Param{"IsGrounded", T::Bool}, Param{"IsCrouching", T::Bool}}) {
        // Looked up by hash, the way the character's code addresses parameters; a negative index
        // must stop the test before it is used below.
        const int i = c->FindParameter(Animator::StringToHash(p.name));
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c->Parameters()[i].type, p.type) << p.name;
    }
    ASSERT_EQ(c->Layers().size(), 1u);
    EXPECT_TRUE(c->Layers()[0].iKPass);
    struct Length {
        const char* state;
        float seconds;
    };
    for (const Length& l : {Length{"FromBelly", 2.2f}, Length{"FromBack", 2.8f}}) {
        const AnimatorState& s = StateNamed(*c, l.state);
        ASSERT_TRUE(s.clip);
        EXPECT_FLOAT_EQ(s.clip->Length(), l.seconds);
        EXPECT_FALSE(s.clip->IsLooping());
    }
    // The returned state is ignored: the check is the expectation inside StateNamed.
    for (const char* name : {"Jump", "JumpMove", "Locomotion", "Crouch", "Airborne", "Land"})
        StateNamed(*c, name);
}

TEST(HumanoidControllerTest, BlendsPickTheClipsForTheParameters) {
    const auto c = HumanoidController::Build();
    struct Case {
        const char* state;
        float x, y;
        const char* clip;
    };
    // Points on a clip's own spot must give that clip alone. Inputs past the outermost one, such
    // as y = 3 in Locomotion or x = -30 in Airborne, must hold it instead of fading out.
    const Case cases[] = {
        {"Locomotion", 0, 0, "Idle"},
        {"Locomotion", 0, 0.5f, "Walk"},
        {"Locomotion", 0, 1, "Run"},
        {"Locomotion", 0, 2, "Sprint"},
        {"Locomotion", 0, 3, "Sprint"},
        {"Locomotion", 0, -0.5f, "WalkBack"},
        {"Locomotion", 0, -1, "RunBack"},
        {"Locomotion", -0.5f, 0, "StrafeLeftWalk"},
        {"Locomotion", 1, 0, "StrafeRightRun"},
        {"Locomotion", 2, 0, "StrafeRightRun"},
        {"Crouch", 0, 0, "CrouchIdle"},
        {"Crouch", 0, 1, "CrouchWalk"},
        {"Crouch", 0, -1, "CrouchWalkBack"},
        {"Crouch", -1, 0, "CrouchLeft"},
        {"Airborne", 4, 0, "Rise"},
        {"Airborne", 0, 0, "Apex"},
        {"Airborne", -6, 0, "Fall"},
        {"Airborne", -30, 0, "Fall"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SoleClip(StateNamed(*c, k.state), k.x, k.y), k.clip)
            << k.state << " at (" << k.x << ", " << k.y << ")";
    // Between walk and run both play.
    EXPECT_EQ(SoleClip(StateNamed(*c, "Locomotion"), 0, 0.75f), "");
}

TEST_F(HumanoidAnimatorTest, JumpCrossFadesReachTheirStatesAfterTheirDuration) {
    Frames(5);
    EXPECT_TRUE(InState("Locomotion"));
    struct Case {
        const char* state;
        float seconds;
    };
    for (const Case& k : {Case{"Jump", 0.1f}, Case{"JumpMove", 0.2f}}) {
        animator.CrossFadeInFixedTime(Animator::StringToHash(k.state), k.seconds);
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 and 0.2 s gives 12. The fade must
        // still run after 5 (or 11) frames and be over one step later.
        const int frames = static_cast<int>(k.seconds / DT + 0.5f);
        Frames(frames - 1);
        EXPECT_TRUE(animator.IsInTransition(0)) << k.state;
        world.Step(DT);
        EXPECT_FALSE(animator.IsInTransition(0)) << k.state;
        EXPECT_TRUE(InState(k.state)) << k.state;
        // A fade of no length back to Locomotion, so both cases start from the same state.
        animator.CrossFadeInFixedTime("Locomotion", 0.0f);
        world.Step(DT);
    }
}

TEST_F(HumanoidAnimatorTest, ParametersDriveCrouchAirborneAndLanding) {
    animator.SetBool(H::IS_CROUCHING, true);
    Frames(30);
    EXPECT_TRUE(InState("Crouch"));
    animator.SetBool(H::IS_CROUCHING, false);
    // Leaving the ground: not grounded but still within the snap band stays on the feet.
    animator.SetBool(H::IS_GROUNDED, false);
    // 0.2 keeps the character on its feet, while 2.0 further down lets it go airborne.
    animator.SetFloat(H::GROUND_DISTANCE, 0.2f);
    Frames(30);
    EXPECT_TRUE(InState("Locomotion"));
    animator.SetFloat(H::GROUND_DISTANCE, 2.0f);
    animator.SetFloat(H::VERTICAL_VELOCITY, -5.0f);
    Frames(30);
    EXPECT_TRUE(InState("Airborne"));
    animator.SetBool(H::IS_GROUNDED, true);
    animator.SetFloat(H::GROUND_DISTANCE, 0.0f);
    // Seven frames are 0.117 s: just past the fade, yet early enough to find Land still playing.
    Frames(7);  // the 0.1 s fade
    EXPECT_TRUE(InState("Land"));
    // No parameter changes here; Land has to give way to Locomotion by itself.
    Frames(40);
    EXPECT_TRUE(InState("Locomotion"));
}

TEST_F(HumanoidAnimatorTest, GetUpStatesLastAsStatedThenStand) {
    struct Case {
        const char* state;
        float seconds;
    };
    for (const Case& k : {Case{"FromBelly", 2.2f}, Case{"FromBack", 2.8f}}) {
        animator.CrossFadeInFixedTime(Animator::StringToHash(k.state), 0.0f, 0);
        world.Step(DT);
        AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(k.state));
        EXPECT_NEAR(info.length, k.seconds, 1e-5f);
        // Normalized time times length is seconds played. One step after an instant fade that is
        // DT, so the clip started from its beginning.
        EXPECT_NEAR(info.normalizedTime * info.length, DT, 1e-5f);
        // Still getting up a little before the end; standing in locomotion shortly after it.
        Frames(static_cast<int>((k.seconds - 0.2f) / DT));
        // For FromBelly this is about 2.02 s into a 2.2 s clip; the next 0.4 s bring it to about
        // 2.42 s, past the end and the fade.
        EXPECT_TRUE(InState(k.state)) << k.state;
        Frames(static_cast<int>(0.4f / DT));
        EXPECT_TRUE(InState("Locomotion")) << k.state;
    }
}
