/*
 * Checks how raw events from a source become the axes, buttons and pointer values that game code
 * reads. Tests queue events on a scripted source, run one update with a fixed frame time and read
 * the result through the static Input calls. Buttons and axes keep state between updates, so the
 * tables follow one sequence and the order of their rows matters. Pointer motion is handed out in
 * two ways, once per frame and once per physics step. The last test checks that steady use
 * allocates no memory.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// The script is a reference to a source created inside the system, so the system has to be
// declared first.
struct InputSystemTest : ::testing::Test {
    InputSystem system;
    ScriptedInputSource& script = system.AddSource<ScriptedInputSource>();
    void Frame(float dt = 0.1f) { system.Update(dt); }
};

// One frame of a key table: which keys change, then what the axis reads.
struct AxisStep {
    std::vector<KeyCode> press;
    std::vector<KeyCode> release;
    float axis;
    float raw;
};

// Plays the rows in order on one axis. The value carries over from row to row, so a row is correct
// only after those before it.
void RunTable(InputSystemTest& t, const char* axis, const std::vector<AxisStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (KeyCode k : steps[i].press)
            t.script.KeyDown(k);
        for (KeyCode k : steps[i].release)
            t.script.KeyUp(k);
        t.Frame(0.1f);
        // The ramped value gathers rounding errors and is compared with a tolerance. The raw value
        // is only -1, 0 or 1 in these tables and must match exactly.
        EXPECT_NEAR(Input::GetAxis(axis), steps[i].axis, 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw(axis), steps[i].raw);
    }
}

TEST_F(InputSystemTest, KeyAxisRampsFallsBackAndSnapsOnReversal) {
    using K = KeyCode;
    // "Horizontal": D/A, sensitivity 3/s, gravity 3/s, snap; frames of 0.1 s.
    RunTable(*this, "Horizontal",
             {
                 {{K::D}, {}, 0.3f, 1.0f},  // ramp up
                 {{}, {}, 0.6f, 1.0f},
                 {{}, {}, 0.9f, 1.0f},
                 {{}, {}, 1.0f, 1.0f},      // held at 1
                 {{}, {K::D}, 0.7f, 0.0f},  // gravity back
                 {{}, {}, 0.4f, 0.0f},
                 {{K::D}, {}, 0.7f, 1.0f},        // ramps on from where it was
                 {{K::A}, {K::D}, -0.3f, -1.0f},  // reversal: snap to 0, then ramp
                 {{}, {}, -0.6f, -1.0f},
                 {{K::D}, {}, -0.3f, 0.0f},  // both held: no direction, gravity
                 {{}, {K::A, K::D}, 0.0f, 0.0f},
                 {{K::RightArrow}, {}, 0.3f, 1.0f},  // the alternative key drives it too
             });
}

TEST_F(InputSystemTest, WithoutSnapAReversalRampsThroughZeroAndInvertFlips) {
    InputConfig config;
    // Snap is left unset, so the table also shows that an entry does not snap unless told to.
    InputAxisSettings a;
    a.name = "Steer";
    a.positiveKey = KeyCode::D;
    a.negativeKey = KeyCode::A;
    a.sensitivity = 2.0f;
    a.gravity = 5.0f;
    // Inversion turns both readings round: holding D gives -0.2 per frame (2 * 0.1) and a raw
    // value of -1. After the change to A, the raw value flips at once while the axis climbs from
    // -0.4 through 0 to 0.2.
    a.invert = true;
    config.Add(a);
    system.SetConfig(config);
    using K = KeyCode;
    RunTable(*this, "Steer",
             {
                 {{K::D}, {}, -0.2f, -1.0f},
                 {{}, {}, -0.4f, -1.0f},
                 {{K::A}, {K::D}, -0.2f, 1.0f},
                 {{}, {}, 0.0f, 1.0f},
                 {{}, {}, 0.2f, 1.0f},
                 {{}, {K::A}, 0.0f, 0.0f},  // gravity 5/s covers 0.2 in one frame
             });
}

// A key pressed and released within one frame still reads as down and held for that frame, and its
// release is reported in the next. Without that delay a quick tap could be missed. With a tap in
// each of two frames, the second frame therefore reports the first release together with the
// second press.
TEST_F(InputSystemTest, AButtonGoesDownForExactlyOneFramePerPress) {
    struct Case {
        const char* name;
        // Per frame: the events queued before it ('d' down, 'u' up).
        std::vector<const char*> frames;
        std::vector<bool> down, held, up;
    };
    const std::vector<Case> cases = {
        {"held three frames",
         {"d", "", "", "u", ""},
         {1, 0, 0, 0, 0},
         {1, 1, 1, 0, 0},
         {0, 0, 0, 1, 0}},
        {"pressed and released in one frame", {"du", "", ""}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"two taps in two frames", {"du", "du", ""}, {1, 1, 0}, {1, 1, 0}, {0, 1, 1}},
        {"released and pressed again in one frame",
         {"d", "ud", "u"},
         {1, 1, 0},
         {1, 1, 0},
         {0, 1, 1}},
        {"a repeated down changes nothing", {"d", "d", "u"}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Walks through the letters in order, since "ud" and "du" mean different things for
            // the same frame.
            for (const char* e = c.frames[f]; *e; ++e)
                script.SetKey(KeyCode::Space, *e == 'd');
            Frame();
            EXPECT_EQ(Input::GetButtonDown("Jump"), c.down[f]) << "frame " << f;
            EXPECT_EQ(Input::GetButton("Jump"), c.held[f]) << "frame " << f;
            EXPECT_EQ(Input::GetButtonUp("Jump"), c.up[f]) << "frame " << f;
            EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), c.down[f]) << "frame " << f;
        }
        // Two idle frames let a delayed release pass, so the next case starts with the key up and
        // no edge pending.
        Frame();
        Frame();
    }
}

TEST_F(InputSystemTest, AScriptedNamedButtonBehavesLikeAPadButton) {
    script.ButtonDown("Jump");
    script.ButtonUp("Jump");
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // The named button drives Jump directly; the key bound to Jump is not reported as pressed.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    // The release was queued together with the press and appears one frame later, as it does for
    // keys.
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputSystemTest, ScriptedSourceDrivesANamedAxisAndAKey) {
    script.SetAxis("Horizontal", 0.7f);
    script.KeyDown(KeyCode::W);
    script.KeyDown(KeyCode::R);
    Frame();
    // A value set by name applies at once and in full, while the W key beside it ramps and has
    // reached only 0.3.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.7f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-6f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.7f);  // held until set again
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    // A stronger key reading wins over the held value; 0 hands the axis back to the keys.
    script.SetAxis("Horizontal", 0.0f);
    script.KeyDown(KeyCode::A);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-6f);
}

TEST_F(InputSystemTest, MouseAxesGiveThisFramesMotionTimesSensitivity) {
    script.MouseMove(10.0f, -5.0f);
    script.MouseMove(2.0f, 0.0f);
    script.MouseWheel(1.0f);
    Frame();
    // Motion within a frame adds up before the sensitivity is applied: (10 + 2) * 0.1 = 1.2. There
    // is no ramp, so the raw reading is the same.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    // The scroll delta gives whole notches without the sensitivity that makes the axis read 0.1.
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0.0f, 1.0f));
    Frame();
    // Motion belongs to the frame it arrived in; without new events the axes fall to 0 at once.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

// Reads the pointer axes where the camera does (in physics steps) and once per frame.
class PointerReader : public Component {
public:
    // One entry per physics step, so the length of a list also tells how many steps the frame had.
    std::vector<float> stepX, stepWheel, stepScroll;
    float frameX = 0.0f;
    void OnPhysicsStep() override {
        stepX.push_back(Input::GetAxisRaw("Mouse X"));
        stepWheel.push_back(Input::GetAxis("Mouse ScrollWheel"));
        stepScroll.push_back(Input::MouseScrollDelta().y);
    }
    void OnFrame() override { frameX = Input::GetAxis("Mouse X"); }
};

// Uses a whole World, because only its Step decides how many physics steps fall into a frame.
struct PointerInStepsTest : ::testing::Test {
    World world;
    InputSystem& system = world.AddSystem<InputSystem>();
    ScriptedInputSource& script = system.AddSource<ScriptedInputSource>();
    PointerReader& reader = SceneObject::Create("Reader").AddComponent<PointerReader>();
    PointerInStepsTest() { Time::SetFixedDeltaTime(0.25f); }  // exact in binary: no rounding
};

TEST_F(PointerInStepsTest, EachStepSeesTheMotionSinceThePreviousStepExactlyOnce) {
    struct Frame {
        float dt;
        float dx;                  // pixels this frame ("Mouse X" sensitivity 0.1)
        float wheel;               // notches this frame ("Mouse ScrollWheel" sensitivity 0.1)
        std::vector<float> stepX;  // what each of the frame's steps reads
    };
    // Time left over from a frame counts towards the next: 0.125 + 0.125 fills one step of 0.25,
    // which reads (3 + 5) * 0.1 = 0.8. In the last row 0.125 + 0.25 gives one step with 0.125
    // left, and it reads (-2 + 4) * 0.1 = 0.2.
    const std::vector<Frame> frames = {
        {0.125f, 3.0f, 1.0f, {}},          // no step: the motion waits
        {0.125f, 5.0f, 0.0f, {0.8f}},      // one step: both frames' motion
        {0.5f, 7.0f, 2.0f, {0.7f, 0.0f}},  // two steps: the first takes it, the second none
        {0.25f, 0.0f, 0.0f, {0.0f}},       // a step in a still frame
        {0.125f, -2.0f, 0.0f, {}},         // and a step-less frame again
        {0.25f, 4.0f, -1.0f, {0.2f}},      // the step-less frame's motion too
    };
    float moved = 0.0f, stepped = 0.0f, wheeled = 0.0f, stepWheel = 0.0f;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        script.MouseMove(f.dx, 0.0f);
        script.MouseWheel(f.wheel);
        // Emptied before each frame, so the lists hold only the steps of the row being checked.
        reader.stepX.clear();
        reader.stepWheel.clear();
        reader.stepScroll.clear();
        world.Step(f.dt);
        // The number of steps must match before the values are compared by index.
        ASSERT_EQ(reader.stepX.size(), f.stepX.size());
        for (std::size_t k = 0; k < f.stepX.size(); ++k)
            EXPECT_NEAR(reader.stepX[k], f.stepX[k], 1e-6f);
        // Outside the steps the axis stays this frame's motion.
        EXPECT_NEAR(reader.frameX, f.dx * 0.1f, 1e-6f);
        // Read after Step has returned, this is again the motion of the whole frame, even if a
        // physics step has already taken it.
        EXPECT_NEAR(Input::GetAxis("Mouse X"), f.dx * 0.1f, 1e-6f);
        EXPECT_EQ(Input::MouseScrollDelta().y, f.wheel);
        moved += f.dx * 0.1f;
        wheeled += f.wheel;
        // Sums what the steps received, for comparison with all that was sent: 1.7 for the motion
        // and 2 notches for the wheel.
        for (std::size_t k = 0; k < reader.stepX.size(); ++k) {
            stepped += reader.stepX[k];
            stepWheel += reader.stepScroll[k];
            EXPECT_NEAR(reader.stepWheel[k], reader.stepScroll[k] * 0.1f, 1e-6f);
        }
    }
    // The last frame's steps have taken everything: nothing is lost, nothing counted twice.
    EXPECT_NEAR(stepped, moved, 1e-5f);
    // The notches are small whole numbers, so their sums are exact and need no tolerance.
    EXPECT_EQ(stepWheel, wheeled);
}

TEST_F(PointerInStepsTest, MotionDuringAPauseDoesNotPileUpForTheNextStep) {
    // A time scale of 0 lets frames run without physics steps, so nothing collects the 40 pixels.
    Time::SetTimeScale(0.0f);
    script.MouseMove(40.0f, 0.0f);
    world.Step(0.25f);
    EXPECT_TRUE(reader.stepX.empty());
    EXPECT_NEAR(reader.frameX, 4.0f, 1e-6f);  // menus still see the pointer move
    Time::SetTimeScale(1.0f);
    script.MouseMove(1.0f, 0.0f);
    world.Step(0.25f);
    ASSERT_EQ(reader.stepX.size(), 1u);
    // The step reads only the new pixel, 1 * 0.1. Motion kept from the pause would make it 4.1 and
    // jerk the view.
    EXPECT_NEAR(reader.stepX[0], 0.1f, 1e-6f);
}

TEST_F(InputSystemTest, GamepadSticksHaveADeadZone) {
    struct Case {
        float stick;
        float axis;
    };
    // Default stick dead zone 0.19: the rest of the travel is rescaled to start at 0.
    for (const Case c : {Case{0.1f, 0.0f}, Case{-0.19f, 0.0f}, Case{1.0f, 1.0f}, Case{-1.0f, -1.0f},
                         Case{0.595f, 0.5f}}) {
        SCOPED_TRACE(c.stick);
        script.SetGamepadCount(1);
        script.SetGamepadAxis(GamepadAxis::LeftY, c.stick);
        Frame();
        // Travel beyond the dead zone is spread over the full range: (0.595 - 0.19) / (1 - 0.19) =
        // 0.405 / 0.81 = 0.5. A stick is not ramped, so both readings agree from the first frame.
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.axis, 1e-5f);
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.axis, 1e-5f);
    }
    script.SetGamepadCount(0);  // unplugged: the stick reads 0
    Frame();
    // The last stick position was 0.595, and it must not linger once no pad is connected.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GamepadCount(), 0);
}

TEST_F(InputSystemTest, GamepadButtonsAnswerTheirNames) {
    script.KeyDown(KeyCode::GamepadSouth);
    script.KeyDown(KeyCode::GamepadLeftStick);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Sprint"));
    // Crouch has a pad button of its own, so it stays up while two other buttons are down.
    EXPECT_FALSE(Input::GetButton("Crouch"));
    EXPECT_TRUE(Input::AnyKeyDown());
}

TEST_F(InputSystemTest, UnknownNamesAnswerZeroAndFalse) {
    LogCapture log;
    // Space is bound to Jump and is down here, so the 0 for "jump" comes from the spelling and not
    // from an idle key.
    script.KeyDown(KeyCode::Space);
    script.SetAxis("Fly", 1.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Fly"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("jump"), 0.0f);  // names are case-sensitive
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // Setting an axis that the configuration does not know has no effect on reads, but its name is
    // logged so that a wrong script can be found.
    EXPECT_TRUE(log.Contains("\"Fly\""));
}

// Does without the fixture, which would create an input system. It also relies on earlier systems
// no longer being current once they are destroyed.
TEST(InputFacadeTest, WithoutAnInputSystemEverythingReadsIdle) {
    EXPECT_EQ(InputSystem::Current(), nullptr);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector3());
}

TEST_F(InputSystemTest, SteadyFramesAllocateNothing) {
    // The warm-up queues the same kinds of events as the counted loop, because a buffer first used
    // there would still have to grow.
    for (int i = 0; i < 4; ++i) {  // warm-up: buffers grow to their working size
        script.KeyDown(KeyCode::W);
        script.MouseMove(1.0f, 2.0f);
        script.TouchEvent(0, TouchPhase::Began, 10.0f, 10.0f);
        Frame();
        script.KeyUp(KeyCode::W);
        script.TouchEvent(0, TouchPhase::Ended, 12.0f, 10.0f);
        Frame();
    }
    // Counting starts after the warm-up and covers 100 frames, including the reads between them.
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 50; ++i) {
        script.KeyDown(KeyCode::W);
        script.MouseMove(1.0f, 2.0f);
        script.TouchEvent(0, TouchPhase::Began, 10.0f, 10.0f);
        Frame();
        (void)Input::GetAxis("Vertical");
        (void)Input::GetButtonDown("Jump");
        // No World runs here, so the test opens and closes the physics step itself to cover the
        // per-step pointer reading as well.
        system.BeginPhysicsStep();
        (void)Input::GetAxis("Mouse X");
        system.EndPhysicsStep();
        script.KeyUp(KeyCode::W);
        script.TouchEvent(0, TouchPhase::Ended, 12.0f, 10.0f);
        Frame();
    }
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

}  // namespace
