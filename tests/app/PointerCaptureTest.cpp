// Play captures the pointer once the scene has started, and again after every scene load; a
// scene's own start-up code that shows the cursor runs first and is overridden.
#include "app/PointerCapture.h"

#include <gtest/gtest.h>

#include "app/WindowNotice.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GuiSystem.h"

namespace {

// The capture, and a scene "Free" whose start-up code frees and shows the pointer.
void AddCaptureAndAFreeingScene(engine::World& world) {
    engine::AddEngineSystems(world, engine::AudioOutput::Silent);
    world.AddSystem<PointerCapture>();
    world.Scenes().RegisterBuilder("Free", [](engine::Scene&, std::string&) {
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        engine::Cursor::SetVisible(true);
        return true;
    });
}

TEST(PointerCaptureTest, CapturesAfterTheFirstFrameOfEverySceneAndEscapeStaysTheGamesToFree) {
    engine::World world;
    AddCaptureAndAFreeingScene(world);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Free"));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::Visible());

    // Freed by the game (Escape, the pause panel): it stays free until the next scene.
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);

    ASSERT_TRUE(world.Scenes().LoadSceneNow("Free"));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
}

TEST(PointerCaptureTest, LeavesThePointerFreeWhenTheMouseIsAFinger) {
    engine::World world;
    AddCaptureAndAFreeingScene(world);
    // Touch controls on, or only the mouse acting as a finger (a scene with pads only).
    for (const auto set :
         {&engine::Input::SetTouchControls, &engine::Input::SetSimulateTouchesWithMouse}) {
        set(true);
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Free"));
        world.Step(1.0f / 60.0f);
        set(false);
        EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
        EXPECT_TRUE(engine::Cursor::Visible());
    }
}

TEST(WindowNoticeTest, ShowsItsLineForAWhileThenNoMore) {
    engine::ApplicationSettings offscreen = engine::ApplicationSettings::Offscreen(320, 120);
    offscreen.installSystems = [](engine::World& w) {
        engine::AddEngineSystems(w, engine::AudioOutput::Silent);
    };
    engine::Application app(offscreen);
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    app.GetWorld().AddSystem<WindowNotice>("Прогресс не сохраняется", 0.05);
    auto topBand = [&] {
        engine::Image image;
        std::string why;
        EXPECT_TRUE(app.Renderer().Backend().ReadPixels(image, why)) << why;
        long sum = 0;
        for (int x = 0; x < image.Width(); ++x)
            for (int y = 10; y < 36; ++y)
                sum += image.GetPixel(x, y).r;
        return sum;
    };
    ASSERT_TRUE(app.RunFrame());
    const long shown = topBand();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(app.RunFrame());
    const long gone = topBand();
    EXPECT_NE(shown, gone) << "the notice never showed, or never went";
}

}  // namespace
