/*
 * Checks what one World::Step does and in which order: component hooks, system callbacks, fixed
 * physics steps and activation. Recorder and RecordingSystem write to one shared journal, so their
 * calls can be compared as a single sequence, while Counter only counts frames. The fixture points
 * the journal at its own list for the length of a test. Other tests cover the hook masks worked
 * out at compile time, allocation-free frames and the order of type queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Shared by components and systems, which have no other link to the fixture. While it is null,
// Note drops what it is given.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& what) {
    if (journal)
        journal->push_back(what);
}

class Recorder : public Component {
public:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics-hook"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnGUI() override { Note("gui"); }
    void OnDestroy() override { Note("destroy"); }
};

class RecordingSystem : public WorldSystem {
public:
    void BeginFrame() override { Note("begin"); }
    void PhysicsStep(float) override { Note("simulate"); }
    void AnimationPass() override { Note("animate"); }
    void Render() override { Note("render"); }
    void BeginGUI() override { Note("begin-gui"); }
    void EndGUI() override { Note("end-gui"); }
    void EndFrame() override { Note("end"); }
};

// Overrides OnFrame and nothing else; the hook mask test depends on that.
class Counter : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

struct FrameLoopTest : ::testing::Test {
    std::vector<std::string> lines;
    World world;
    FrameLoopTest() { journal = &lines; }
    // The body runs before the members are destroyed, so hooks called while the world is torn down
    // are not recorded.
    ~FrameLoopTest() override { journal = nullptr; }
};

TEST_F(FrameLoopTest, HooksRunInFrameOrderWithTwoPhysicsSteps) {
    world.AddSystem<RecordingSystem>();
    SceneObject::Create("A").AddComponent<Recorder>();
    // Both hooks run during AddComponent, before any frame. They are cleared so that the next
    // comparison holds only the frame itself.
    EXPECT_EQ(lines, (std::vector<std::string>{"create", "enable"}));
    lines.clear();
    // 0.04 s at 0.02 s per physics step gives two steps, so the pair of physics-hook and simulate
    // appears twice below, before the single frame hook.
    world.Step(0.04f);
    const std::vector<std::string> expected = {
        "begin",   "start", "physics-hook", "simulate",  "physics-hook", "simulate", "frame",
        "animate", "late",  "render",       "begin-gui", "gui",          "end-gui",  "end"};
    EXPECT_EQ(lines, expected);
}

TEST_F(FrameLoopTest, StartRunsOnceBeforeTheFirstFrame) {
    SceneObject::Create("A").AddComponent<Recorder>();
    lines.clear();
    world.Step(0.01f);
    world.Step(0.01f);
    std::vector<std::string> starts, frames;
    // Everything that is not a start goes into the other list, so the count covers both frames.
    for (auto& l : lines)
        (l == "start" ? starts : frames).push_back(l);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(lines.front(), "start");
}

TEST_F(FrameLoopTest, PhysicsStepsFollowTheAccumulatedTime) {
    struct Stepper : Component {
        int steps = 0;
        float seenDelta = 0;
        void OnPhysicsStep() override {
            ++steps;
            // Inside the physics hook the delta is the fixed step, not the 1/60 s of the frame
            // around it.
            seenDelta = Time::DeltaTime();
        }
    };
    auto& s = SceneObject::Create("A").AddComponent<Stepper>();
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(s.steps, 50);  // one second at 0.02 s per step
    EXPECT_FLOAT_EQ(s.seenDelta, 0.02f);
    s.steps = 0;
    world.Step(1.0f);  // a long hitch runs a bounded number of steps, then drops the backlog
    EXPECT_EQ(s.steps, world.maxPhysicsStepsPerFrame);
    s.steps = 0;
    world.Step(0.02f);
    // If the hitch had left a backlog, this 0.02 s frame would run more than one step.
    EXPECT_EQ(s.steps, 1);
}

TEST_F(FrameLoopTest, DisabledComponentsAndInactiveObjectsGetNoHooks) {
    auto& object = SceneObject::Create("A");
    auto& counter = object.AddComponent<Counter>();
    counter.SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 0);
    counter.SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 1);

    auto& child = SceneObject::Create("Child");
    child.GetTransform().SetParent(&object.GetTransform());
    auto& childCounter = child.AddComponent<Counter>();
    // Deactivating the parent also silences the child's counter, though the child's own flag stays
    // true. The two expectations at the end tell these states apart.
    object.SetActive(false);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 1);
    EXPECT_EQ(childCounter.frames, 0);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(FrameLoopTest, EnableAndDisableFollowActivation) {
    auto& object = SceneObject::Create("A");
    // The object has to be inactive before the component is added, otherwise create and enable
    // would run at once.
    object.SetActive(false);
    object.AddComponent<Recorder>();
    EXPECT_TRUE(lines.empty());  // an inactive object's components wait for activation
    object.SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"create", "enable"}));
    lines.clear();
    object.SetActive(false);
    object.SetActive(true);
    // Create is missing here: it runs on the first activation only, while enable and disable
    // follow each change.
    EXPECT_EQ(lines, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(FrameLoopTest, HookTypesAreDetectedAtCompileTime) {
    // Equality, not a bit test: a mask with further bits would have the world call hooks that
    // Counter does not override. These checks fail the build, not the test run.
    static_assert(HookMaskOf<Counter>() == HOOK_FRAME);
    static_assert((HookMaskOf<Recorder>() & HOOK_PHYSICS_STEP) != 0);
    static_assert((HookMaskOf<Recorder>() & HOOK_COLLISION) == 0);
}

TEST_F(FrameLoopTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 100; ++i)
        SceneObject::Create("O" + std::to_string(i)).AddComponent<Counter>();
    // Warm-up frames let one-time work, such as the start of each component, happen before
    // counting begins.
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60.0f);
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 1000; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

TEST_F(FrameLoopTest, FindObjectsOfTypeIsInCreationOrder) {
    auto& a = SceneObject::Create("A").AddComponent<Counter>();
    auto& b = SceneObject::Create("B").AddComponent<Counter>();
    auto& c = SceneObject::Create("C").AddComponent<Counter>();
    // Leaves C out of the default query, while passing true as the second argument brings it back
    // in its place.
    c.GetSceneObject().SetActive(false);
    std::vector<Counter*> active, all;
    FindObjectsOfType(active);
    FindObjectsOfType(all, true);
    EXPECT_EQ(active, (std::vector<Counter*>{&a, &b}));
    EXPECT_EQ(all, (std::vector<Counter*>{&a, &b, &c}));
    EXPECT_EQ(FindObjectOfType<Counter>(), &a);
}

}  // namespace
