// tarnwick record --out FILE.json [scene]: plays the game in its window and writes the session
// as a scenario file when the window closes (Ctrl+C in the terminal closes it too). See
// docs/scenario-format.md, "Recording and replaying".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/CommandHelp.h"
#include "app/Commands.h"
#include "app/FramePacer.h"
#include "app/GameSetup.h"
#include "app/OffscreenVideo.h"
#include "app/SceneArgument.h"
#include "app/SessionRecording.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace {

int RecordUsage(const std::string& problem) {
    return RefuseArguments("record", problem);
}

}  // namespace

int RunRecord(int argc, char** argv) {
    std::string out, scene;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A trailing --out with no value fails this test and reaches the "--" branch, which
        // reports it as incomplete.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg.starts_with("--out=")) {
            out = std::string(arg.substr(6));
        } else if (arg.starts_with("--")) {
            return RecordUsage("unknown or incomplete option " + std::string(arg));
        } else if (scene.empty()) {
            scene = arg;
        } else {
            return RecordUsage("give at most one scene");
        }
    }
    if (out.empty())
        return RecordUsage("--out FILE.json is needed");
    // With no scene argument the name stays empty, which Begin takes as build index 0.
    if (!scene.empty()) {
        // The resolver reads its argument through a view and writes its result to scene, so the
        // typed name moves to its own string first and the two never share storage.
        std::string named = std::move(scene), error;
        if (!ResolveSceneArgument(named, scene, error))
            return RecordUsage(error);
    }
    // A session of several minutes should not be lost to a typo in the folder name.
    std::error_code ec;
    // Made absolute first because the parent of a bare "run.json" is an empty path; this way it is
    // the working directory.
    const std::filesystem::path folder = std::filesystem::absolute(out, ec).parent_path();
    if (ec || !std::filesystem::is_directory(folder, ec))
        return RecordUsage("the folder of " + out + " does not exist");

    // Read before the call below, so driverChosen tells what the environment held on entry,
    // whatever that call changes. An empty value counts as not chosen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = driver && *driver;
    if (UseOffscreenVideoWithoutDisplay() && !driverChosen) {
        std::fprintf(stderr,
                     "tarnwick record: recording needs a display: it records what a player does "
                     "in the game window, and there is none here (DISPLAY and WAYLAND_DISPLAY are "
                     "not set). Write the scenario by hand instead and run it with `tarnwick "
                     "scenario FILE.json` (see docs/scenario-format.md).\n");
        return 1;
    }

    engine::ApplicationSettings settings;
    settings.title = "tarnwick - recording to " + out;
    // Recorded frames must have the length the replay gives them.
    settings.fixedFrameDelta = SessionRecording::FRAME_DELTA;
    engine::Application app(settings);
    std::string error;
    if (!app.Initialize(error) || !PrepareGame(app.GetWorld(), error)) {
        std::fprintf(stderr, "tarnwick record: %s\n", error.c_str());
        return 1;
    }
    // Declared after app and so destroyed before it: the destructor calls End, which may still
    // need app's world.
    SessionRecording recording;
    if (!recording.Begin(app.GetWorld(), scene, error)) {
        std::fprintf(stderr, "tarnwick record: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr,
                 "tarnwick record: recording; close the window (or press Ctrl+C here) to write "
                 "%s\n",
                 out.c_str());
    // The game clock advances 1/60 s per frame however long the frame took, so the pacer is given
    // the same step.
    FramePacer pacer(SessionRecording::FRAME_DELTA);
    while (app.RunFrame())
        pacer.Wait();
    // End comes before Quit because it stops the world's input system and reads the screen changes
    // from a system the world owns. It also builds the scenario that Save writes.
    recording.End();
    app.GetWorld().Quit();

    if (!recording.Save(out, error)) {
        std::fprintf(stderr, "tarnwick record: %s\n", error.c_str());
        return 1;
    }
    // The cast matches %llu, since std::uint64_t is unsigned long on some platforms.
    std::fprintf(stderr,
                 "tarnwick record: %llu frames (%.1f s) with %zu timeline events written to %s; "
                 "`tarnwick replay %s` plays them back\n",
                 static_cast<unsigned long long>(recording.Frames()), recording.Scenario().duration,
                 recording.Scenario().events.size(), out.c_str(), out.c_str());
    return 0;
}
