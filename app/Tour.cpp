#include "app/Tour.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

// One change of the scripted input: a key pressed or released, or a named axis held at a value
// (as from a stick; 0 gives the axis back to its bindings).
struct Step {
    float at;          // seconds of game time
    const char* what;  // printed when it happens; null for the quiet half of a key press
    engine::KeyCode key;
    bool down;
    const char* axis = nullptr;  // set: hold this axis at `value` instead of changing `key`
    float value = 0.0f;
};

struct Shot {
    float at;
    const char* file;
    const char* caption;
};

using engine::KeyCode;

// The script: what a newcomer would try first. Crouch is a toggle (one press down, one up).
// "Mouse X" held at 1 turns the orbit camera by its sensitivity (3 degrees) every physics step.
const Step STEPS[] = {
    {1.0f, "walk forward (W)", KeyCode::W, true},
    {3.0f, "run (W + Left Shift)", KeyCode::LeftShift, true},
    // The camera tips down a little first, so that the jump shows the ground (and the shadow)
    // under the feet.
    {3.35f, "look down a little (mouse down)", KeyCode::None, false, "Mouse Y", -1.0f},
    {3.5f, nullptr, KeyCode::None, false, "Mouse Y", 0.0f},
    {3.5f, "jump (Space)", KeyCode::Space, true},
    {3.6f, nullptr, KeyCode::Space, false},
    {5.6f, "stop (release W and Left Shift)", KeyCode::LeftShift, false},
    {5.6f, nullptr, KeyCode::W, false},
    {5.7f, nullptr, KeyCode::None, false, "Mouse Y", 1.0f},
    {5.85f, nullptr, KeyCode::None, false, "Mouse Y", 0.0f},
    {6.2f, "orbit the camera (mouse right)", KeyCode::None, false, "Mouse X", 1.0f},
    {6.8f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {7.0f, "crouch (C)", KeyCode::C, true},
    {7.1f, nullptr, KeyCode::C, false},
    {8.4f, "crouch-walk (W)", KeyCode::W, true},
    {9.4f, "stand up (C) and stop", KeyCode::C, true},
    {9.5f, nullptr, KeyCode::C, false},
    {9.5f, nullptr, KeyCode::W, false},
};

const Shot SHOTS[] = {
    {0.8f, "01-start.png", "standing at the start"},
    {2.6f, "02-walk.png", "walking"},
    {3.3f, "03-run.png", "running"},
    {3.8f, "04-jump.png", "running jump, in the open"},
    {8.2f, "05-crouch.png", "crouching, camera turned to the side"},
    {10.5f, "06-end.png", "standing still again"},
};

void Report(const char* what) {
    engine::SceneObject* player = engine::World::Current().Find("Player");
    if (!player) {
        std::printf("  %5.2f s  %s (no Player in the scene)\n", engine::Time::GameTime(), what);
        return;
    }
    const engine::Vector3 p = player->GetTransform().Position();
    std::printf("  %5.2f s  %-34s player at (%6.2f, %5.2f, %6.2f)\n", engine::Time::GameTime(),
                what, p.x, p.y, p.z);
}

}  // namespace

int RunTour(const std::string& outDir) {
    engine::Application app(engine::ApplicationSettings::Offscreen(960, 540, 1.0f / 30.0f));
    std::string error;
    if (!app.Initialize(error) || !PrepareGame(app.GetWorld(), error)) {
        std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
        return 1;
    }
    if (!app.GetWorld().Scenes().LoadSceneNow("Playground")) {
        std::fprintf(stderr, "tarnwick tour: the Playground scene did not load\n");
        return 1;
    }
    engine::InputSystem* input = app.GetWorld().GetSystem<engine::InputSystem>();
    if (!input) {
        std::fprintf(stderr, "tarnwick tour: no input system\n");
        return 1;
    }
    engine::ScriptedInputSource& script = input->AddSource<engine::ScriptedInputSource>();
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "tarnwick tour: cannot create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Pictures of an earlier tour with other steps would mix with this one's.
    for (const auto& entry : std::filesystem::directory_iterator(outDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > 7 && name[0] >= '0' && name[0] <= '9' &&
            name[1] >= '0' && name[1] <= '9' && name[2] == '-' && name.ends_with(".png"))
            std::filesystem::remove(entry.path(), ec);
    }

    std::printf("tarnwick: no display found, so here is the scripted tour of the Playground\n");
    std::size_t step = 0, shot = 0;
    const std::size_t stepCount = std::size(STEPS), shotCount = std::size(SHOTS);
    int written = 0;
    while (shot < shotCount) {
        while (step < stepCount && engine::Time::GameTime() + 1e-6 >= STEPS[step].at) {
            if (STEPS[step].axis)
                script.SetAxis(STEPS[step].axis, STEPS[step].value);
            else
                script.SetKey(STEPS[step].key, STEPS[step].down);
            if (STEPS[step].what)
                Report(STEPS[step].what);
            ++step;
        }
        app.RunFrame();
        if (engine::Time::GameTime() + 1e-6 >= SHOTS[shot].at) {
            const std::string path = (std::filesystem::path(outDir) / SHOTS[shot].file).string();
            if (app.SaveScreenshot(path, error)) {
                ++written;
                Report(SHOTS[shot].caption);
                std::printf("           -> %s\n", path.c_str());
            } else {
                std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
            }
            ++shot;
        }
    }
    // Last, the pause panel: game time stands still from here on, so this goes by frames.
    script.SetKey(KeyCode::P, true);
    Report("pause (P)");
    app.RunFrame();
    script.SetKey(KeyCode::P, false);
    for (int i = 0; i < 10; ++i)
        app.RunFrame();
    const std::string pausePath = (std::filesystem::path(outDir) / "07-pause.png").string();
    const bool pauseShot = app.SaveScreenshot(pausePath, error);
    if (pauseShot) {
        ++written;
        std::printf("           -> %s\n", pausePath.c_str());
    } else {
        std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
    }
    std::printf(
        "tarnwick: tour done, %d screenshots in %s (with a display, ./play opens the game "
        "window)\n",
        written, outDir.c_str());
    return written == static_cast<int>(shotCount) + 1 ? 0 : 1;
}
