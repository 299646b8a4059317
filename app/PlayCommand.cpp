// tarnwick play [scene]: opens the game window on the build list's first scene (or the one
// named). Without a display it runs the scripted tour instead and writes screenshots to
// out/tour/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/OffscreenVideo.h"
#include "app/PointerCapture.h"
#include "app/Tour.h"
#include "app/WindowNotice.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scene/PlayerSettings.h"

namespace {

// How long a notice about the store stays at the top of the window (s).
constexpr double NOTICE_SECONDS = 20.0;
// "Progress of this run is not saved (the reason is in the terminal)".
constexpr const char* NOT_SAVED_NOTICE =
    "Прогресс этого запуска не сохраняется (причина указана в терминале)";

// The player's own key bindings: controls.json in the data directory, when there is one. A faulty
// entry is reported and skipped; a broken file leaves the default bindings (docs/controls.md).
void LoadPlayerControls(engine::World& world, const std::string& dataDir) {
    const std::filesystem::path file =
        std::filesystem::path(engine::KeyValueStore::DefaultDirectory(dataDir)) / "controls.json";
    std::error_code ec;
    engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    if (!input || !std::filesystem::is_regular_file(file, ec))
        return;
    engine::InputConfig config = input->Config();
    config.LoadOverrides(file.string());
    input->SetConfig(std::move(config));
}

}  // namespace

int RunPlay(int argc, char** argv, const std::string& dataDir, bool touch) {
    // The command line (CommandLine.cpp) has checked the arguments and resolved the scene.
    if (argc > 1)
        return 2;
    if (UseOffscreenVideoWithoutDisplay())
        return RunTour("out/tour");

    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    const PlayerSettings player = PlayerSettings::Load(store);
    engine::ApplicationSettings settings;
    settings.fullscreen = player.fullscreen;
    settings.vsync = player.vsync;
    engine::Application app(settings);
    std::string error;
    if (!app.Initialize(error) || !PrepareGame(app.GetWorld(), error)) {
        std::fprintf(stderr, "tarnwick play: %s\n", error.c_str());
        return 1;
    }
    LoadPlayerControls(app.GetWorld(), dataDir);
    engine::World& world = app.GetWorld();
    player.Apply(world, PlayerSettings{});
    world.AddSystem<PointerCapture>();
    // The store has said why on the terminal; the player may not be looking there.
    if (!store.Notice().empty())
        world.AddSystem<WindowNotice>(NOT_SAVED_NOTICE, NOTICE_SECONDS);
    if (touch) {
        engine::Input::SetTouchControls(true);
        engine::Input::SetSimulateTouchesWithMouse(true);
    }
    engine::SceneManager& scenes = app.GetWorld().Scenes();
    const bool loaded =
        argc == 1 ? scenes.LoadSceneNow(std::string(argv[0])) : scenes.LoadSceneNow(0);
    if (!loaded) {
        std::fprintf(stderr, "tarnwick play: the scene did not load (see above)\n");
        return 2;
    }
    return app.Run();
}
