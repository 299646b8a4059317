#include "app/Tour.h"

#include <cstdio>
#include <filesystem>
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

struct Step {
    float at;  // seconds of game time
    const char* what;
    engine::KeyCode key;
    bool down;
};

struct Shot {
    float at;
    const char* file;
    const char* caption;
};

// The script: what a newcomer would try first.
const Step STEPS[] = {
    {1.0f, "walk forward (W)", engine::KeyCode::W, true},
    {3.0f, "run (W + Left Shift)", engine::KeyCode::LeftShift, true},
    {4.5f, "jump (Space)", engine::KeyCode::Space, true},
    {4.6f, nullptr, engine::KeyCode::Space, false},
    {5.5f, "stop running", engine::KeyCode::LeftShift, false},
    {6.0f, "turn right while walking (W + D)", engine::KeyCode::D, true},
    {7.0f, "crouch (C)", engine::KeyCode::C, true},
    {8.5f, "stand up and stop", engine::KeyCode::C, false},
    {8.5f, nullptr, engine::KeyCode::W, false},
    {8.5f, nullptr, engine::KeyCode::D, false},
};

const Shot SHOTS[] = {
    {0.8f, "01-start.png", "standing at the start"},
    {2.8f, "02-walk.png", "walking"},
    {4.8f, "03-jump.png", "running jump"},
    {7.8f, "04-crouch.png", "crouching"},
    {9.5f, "05-end.png", "standing still again"},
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
    engine::ApplicationSettings settings;
    settings.width = 960;
    settings.height = 540;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    settings.fixedFrameDelta = 1.0f / 30.0f;
    engine::Application app(settings);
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

    std::printf("tarnwick: no display found, so here is the scripted tour of the Playground\n");
    std::size_t step = 0, shot = 0;
    const std::size_t stepCount = std::size(STEPS), shotCount = std::size(SHOTS);
    int written = 0;
    while (shot < shotCount) {
        while (step < stepCount && engine::Time::GameTime() + 1e-6 >= STEPS[step].at) {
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
    std::printf("tarnwick: tour done, %d screenshots in %s (with a display, ./play opens the game "
                "window)\n",
                written, outDir.c_str());
    return written == static_cast<int>(shotCount) ? 0 : 1;
}
