/*
 * Checks the static input facade and how it chooses the source that answers it. The first query in
 * a World binds it to the source found in the loaded scene, or to none, and that choice stays for
 * the life of the World, even when the scene goes away or another brings its own source. Scenes
 * come from registered builders, and input from a scripted source that belongs to the World and so
 * survives scene changes. Call counts on a fake source show whether it was asked at all.
 */
#include "game/character/TPCInput.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/character/INC.h"
#include "game/character/StandaloneController.h"

using namespace engine;
using Tarnwick::INC;
using Tarnwick::Runtime::InputController;
using Tarnwick::Runtime::StandaloneController;
using Tarnwick::Runtime::TPCInput;

namespace {

// A source that answers fixed values, standing in for a touch source in a scene.
struct FixedSource : InputController {
    // Static, so the count can still be read after the scene and its source are destroyed; the
    // fixture sets it back to zero for each test.
    static inline int calls = 0;
    // The comma operator counts the call first and then yields the fixed answer.
    float GetAxis(std::string_view) override { return ++calls, 0.25f; }
    float GetAxisRaw(std::string_view) override { return ++calls, 1.0f; }
    bool GetButtonDown(std::string_view) override { return ++calls, true; }
    bool GetButton(std::string_view) override { return ++calls, true; }
    bool GetButtonUp(std::string_view) override { return ++calls, true; }
};

// Records what the facade answers in each frame.
struct JumpWatcher : Component {
    int framesDown = 0;
    int framesHeld = 0;
    int framesUp = 0;
    void OnFrame() override {
        // A bool adds 0 or 1, so the sums are numbers of frames.
        framesDown += TPCInput::GetButtonDown(INC::JUMP);
        framesHeld += TPCInput::GetButton(INC::JUMP);
        framesUp += TPCInput::GetButtonUp(INC::JUMP);
    }
};

struct TPCInputTest : ::testing::Test {
    World world;
    InputSystem& input = world.AddSystem<InputSystem>();
    ScriptedInputSource& script = input.AddSource<ScriptedInputSource>();

    TPCInputTest() {
        // The tag carries no data, just the component type. The builder it returns reads that type
        // with decltype and captures nothing, so it can outlive the constructor.
        auto withSource = [](auto tag) {
            return [](Scene& scene, std::string&) {
                scene.CreateObject("Input").AddComponent<typename decltype(tag)::type>();
                scene.CreateObject("Watcher").AddComponent<JumpWatcher>();
                return true;
            };
        };
        world.Scenes().RegisterBuilder("Desktop",
                                       withSource(std::type_identity<StandaloneController>{}));
        world.Scenes().RegisterBuilder("Touch", withSource(std::type_identity<FixedSource>{}));
        // Builds an empty scene, for the case where the first query finds no source.
        world.Scenes().RegisterBuilder("Bare", [](Scene&, std::string&) { return true; });
        FixedSource::calls = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60.0f);
    }
};

TEST_F(TPCInputTest, TheDesktopSourceAnswersThePlatformsNamedInput) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Desktop"));
    script.SetAxis(std::string(INC::CHAR_VERTICAL), 0.7f);
    script.ButtonDown(std::string(INC::SPRINT));
    Frames(1);
    EXPECT_FLOAT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.7f);
    // The desktop source must pass the engine's value through unchanged.
    EXPECT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), Input::GetAxis(INC::CHAR_VERTICAL));
    EXPECT_EQ(TPCInput::GetAxisRaw(INC::CHAR_VERTICAL), Input::GetAxisRaw(INC::CHAR_VERTICAL));
    EXPECT_TRUE(TPCInput::GetButton(INC::SPRINT));
    EXPECT_EQ(TPCInput::BoundSource(), world.Find("Input")->GetComponent<StandaloneController>());
}

TEST_F(TPCInputTest, ATouchLikeSourceAnswersThroughTheSameFacade) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Touch"));
    EXPECT_FLOAT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.25f);
    EXPECT_TRUE(TPCInput::GetButtonUp(INC::GRAB));
    // Exactly the two queries above: no frame has run, so the watcher has not asked yet.
    EXPECT_EQ(FixedSource::calls, 2);
}

TEST_F(TPCInputTest, APressIsSeenInExactlyOneFrame) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Desktop"));
    Frames(2);
    script.ButtonDown(std::string(INC::JUMP));
    Frames(5);
    script.ButtonUp(std::string(INC::JUMP));
    Frames(5);
    const auto* watcher = world.Find("Watcher")->GetComponent<JumpWatcher>();
    EXPECT_EQ(watcher->framesDown, 1);
    // Held for the five frames between press and release. The press counts in the first of them,
    // the release in the frame after the last.
    EXPECT_EQ(watcher->framesHeld, 5);
    EXPECT_EQ(watcher->framesUp, 1);
}

TEST_F(TPCInputTest, ALaterSceneWithAnotherSourceDoesNotRebind) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Desktop"));
    script.SetAxis(std::string(INC::CHAR_HORIZONTAL), -0.5f);
    Frames(1);
    // The binding is made by now, before the scene changes.
    ASSERT_FLOAT_EQ(TPCInput::GetAxis(INC::CHAR_HORIZONTAL), -0.5f);

    ASSERT_TRUE(world.Scenes().LoadSceneNow("Touch"));
    Frames(1);
    // The scene that held the bound source is gone; its answers carry on unchanged and the new
    // scene's source is never asked.
    EXPECT_EQ(TPCInput::BoundSource(), nullptr);
    EXPECT_FLOAT_EQ(TPCInput::GetAxis(INC::CHAR_HORIZONTAL), -0.5f);
    EXPECT_FALSE(TPCInput::GetButtonDown(INC::JUMP));
    // The watcher in the new scene has run for a frame and asked too, yet none of its queries
    // reached the new source.
    EXPECT_EQ(FixedSource::calls, 0);
}

TEST_F(TPCInputTest, ASourceThatCannotOutliveItsSceneFallsSilent) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Touch"));
    // This first query binds the facade to the fake source, which goes away with its scene.
    EXPECT_TRUE(TPCInput::GetButton(INC::JUMP));
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Desktop"));
    script.SetAxis(std::string(INC::CHAR_VERTICAL), 1.0f);
    Frames(1);
    const int callsBefore = FixedSource::calls;
    // Zero although the script holds the axis at 1 and the loaded scene has a desktop source:
    // there is no falling back to another source.
    EXPECT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.0f);
    EXPECT_FALSE(TPCInput::GetButton(INC::JUMP));
    EXPECT_EQ(FixedSource::calls, callsBefore);
}

TEST_F(TPCInputTest, NoSourceAtFirstUseAnswersNothingForGood) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Bare"));
    EXPECT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.0f);
    // The query must not create a source object on demand either.
    EXPECT_EQ(world.Find("[Singleton] InputController"), nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Touch"));
    // The binding to nothing was settled by the first query, so a source that arrives later is not
    // picked up.
    EXPECT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.0f);
    EXPECT_FALSE(TPCInput::GetButtonDown(INC::JUMP));
    EXPECT_EQ(FixedSource::calls, 0);
}

// The binding is made once per World: a new game in the same process binds to its own source.
TEST(TPCInputWorldTest, ANewWorldBindsToItsOwnSource) {
    {
        // The inner block destroys this World before the second is made, as when one game ends and
        // another starts.
        World first;
        first.Scenes().RegisterBuilder("Bare", [](Scene&, std::string&) { return true; });
        ASSERT_TRUE(first.Scenes().LoadSceneNow("Bare"));
        ASSERT_EQ(TPCInput::BoundSource(), nullptr);  // bound to nothing in this World
    }
    World second;
    second.Scenes().RegisterBuilder("Touch", [](Scene& scene, std::string&) {
        scene.CreateObject("Input").AddComponent<FixedSource>();
        return true;
    });
    ASSERT_TRUE(second.Scenes().LoadSceneNow("Touch"));
    // Had the empty binding of the first World carried over, this would be null and the axis below
    // would read 0.
    EXPECT_EQ(TPCInput::BoundSource(), second.Find("Input")->GetComponent<FixedSource>());
    EXPECT_FLOAT_EQ(TPCInput::GetAxis(INC::CHAR_VERTICAL), 0.25f);
}

}  // namespace
