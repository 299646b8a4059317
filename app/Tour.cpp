#include "app/Tour.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "engine/ads/AdvertisingService.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/character/CharacterGrabSystem.h"
#include "game/character/GrabObject.h"
#include "game/economy/DayliRewardManager.h"
#include "game/economy/DayliReward_ItemPanel.h"
#include "game/economy/MoneySystem.h"
#include "game/vehicles/Pad.h"
#include "game/vehicles/VehicleCamera.h"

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
    void (*action)() = nullptr;  // set: done instead of changing `key`
};

struct Shot {
    float at;
    const char* file;
    const char* caption;
};

using engine::KeyCode;

// Clicks the UI button at `path`, as a finger would; false when there is none.
bool Click(const char* path) {
    engine::SceneObject* object = engine::World::Current().Find(path);
    engine::ui::Button* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (!button) {
        std::fprintf(stderr, "tarnwick tour: no button %s\n", path);
        return false;
    }
    button->Press();
    return true;
}

int Money() {
    const MoneySystem* wallet = MoneySystem::Instance();
    return wallet ? wallet->CurrentMoney() : 0;
}

// The script: what a newcomer would try first. Crouch is a toggle (one press down, one up).
// "Mouse X" held at 1 turns the orbit camera by its sensitivity (3 degrees) every physics step.
// Puts the player at `position` (its feet) at rest, turned `yaw` degrees from +z.
void PlacePlayer(const engine::Vector3& position, float yaw = 0.0f) {
    engine::SceneObject* player = engine::World::Current().Find("Player");
    if (!player)
        return;
    player->GetTransform().SetPositionAndRotation(position,
                                                  engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    if (auto* body = player->GetComponent<engine::RigidBody>())
        body->SetVelocity(engine::Vector3::zero);
}

// The player takes hold of the crate at `path` (as a "Grab" press aimed at it would).
void GrabCrate(const char* path) {
    engine::World& world = engine::World::Current();
    engine::SceneObject* player = world.Find("Player");
    engine::SceneObject* crate = world.Find(path);
    auto* grab = player ? player->GetComponent<Tarnwick::Runtime::CharacterGrabSystem>() : nullptr;
    if (grab && crate)
        grab->Grab(crate->GetComponent<Tarnwick::Runtime::GrabObject>());
}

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
    // The body: off the 6 m drop ledge into the ragdoll and up again, then off the 12 m tower to
    // death and the respawn behind the fade.
    {11.0f, "onto the drop ledge", KeyCode::None, false, nullptr, 0,
     [] {
         PlacePlayer({29.5f, 6, 7.5f}, 90);
     }},
    {11.4f, "walk off the ledge (W)", KeyCode::W, true},
    {12.6f, nullptr, KeyCode::W, false},
    {18.0f, "onto the tower", KeyCode::None, false, nullptr, 0,
     [] {
         PlacePlayer({28.5f, 12, 24}, 90);
     }},
    {18.4f, "walk off the tower (W)", KeyCode::W, true},
    {19.6f, nullptr, KeyCode::W, false},
    // The character extras: feet on a step, carrying a crate, riding the lift.
    {27.6f, "turn the camera back", KeyCode::None, false, "Mouse X", -1.0f},
    {28.2f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {28.3f, "stand with the left foot on a step", KeyCode::None, false, nullptr, 0.0f,
     [] {
         PlacePlayer({2.33f, 0.2f, -2.5f});
     }},
    {28.6f, "look at the feet from the front", KeyCode::None, false, "Mouse X", 1.0f},
    {29.8f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {30.6f, "turn the camera back", KeyCode::None, false, "Mouse X", -1.0f},
    {31.8f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {31.9f, "walk up to a crate", KeyCode::None, false, nullptr, 0.0f,
     [] {
         PlacePlayer({-2.0f, 0.0f, -4.4f});
     }},
    // A step later: the hinge is built from where the bodies are in the simulation.
    {32.1f, "pick it up", KeyCode::None, false, nullptr, 0.0f,
     [] { GrabCrate("Extras/LooseCrate1"); }},
    {32.6f, "carry it (W)", KeyCode::W, true},
    {33.6f, "stop and look from the side", KeyCode::W, false},
    {33.7f, nullptr, KeyCode::None, false, "Mouse X", 1.0f},
    {34.3f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {35.3f, "drop it (E)", KeyCode::E, true},
    {35.4f, nullptr, KeyCode::E, false},
    {35.5f, "turn the camera back", KeyCode::None, false, "Mouse X", -1.0f},
    {36.1f, nullptr, KeyCode::None, false, "Mouse X", 0.0f},
    {36.2f, "step onto the lift", KeyCode::None, false, nullptr, 0.0f,
     [] {
         PlacePlayer({20.0f, 0.15f, 23.6f});  // on the deck
     }},
};

const Shot SHOTS[] = {
    {0.8f, "01-start.png", "standing at the start"},
    {2.6f, "02-walk.png", "walking"},
    {3.3f, "03-run.png", "running"},
    {3.8f, "04-jump.png", "running jump, in the open"},
    {8.2f, "05-crouch.png", "crouching, camera turned to the side"},
    {10.5f, "06-end.png", "standing still again"},
    {13.3f, "07-ragdoll.png", "thrown into the ragdoll by the drop"},
    {15.4f, "08-getup.png", "getting up"},
    {17.5f, "09-standing.png", "standing again, health lower"},
    {21.5f, "10-dead.png", "dead after the fall from the tower"},
    {23.7f, "11-fade.png", "respawn behind the fade"},
    {25.8f, "12-respawned.png", "respawned at the start, the fade clearing"},
    {27.0f, "13-up-again.png", "up again"},
    {30.4f, "14-ik-step.png", "one foot on a step, the other on the ground"},
    {35.2f, "15-carry.png", "carrying a crate"},
    {38.4f, "16-lift.png", "riding the lift"},
};

// Pictures of other scenes, each taken from a scenario file of the repository at a given time (the
// same way `tarnwick screenshot --scenario` takes them), after the Playground walk.
struct Chapter {
    const char* scenario;  // under scenarios/
    const char* at;        // seconds into it
    const char* file;
    const char* caption;
    const char* width = "960";
    const char* height = "540";
};

const Chapter CHAPTERS[] = {
    {"playground-touch.json", "1.2", "24-touch.png",
     "touch controls on a phone-shaped screen: the stick under the left thumb", "1200", "540"},
    {"showcase.json", "2.5", "25-showcase.png",
     "the Showcase: orbit corner, windmill, cube, first-person walker and its sticks"},
};

// Takes the chapters' pictures; returns how many were written.
int RunChapters(const std::string& outDir) {
    int written = 0;
    for (const Chapter& c : CHAPTERS) {
        const std::string scenario = std::string(TARNWICK_SOURCE_DIR) + "/scenarios/" + c.scenario;
        const std::string out = (std::filesystem::path(outDir) / c.file).string();
        const char* args[] = {"--scenario", scenario.c_str(), "--at",  c.at,       "--out",
                              out.c_str(),  "--width",        c.width, "--height", c.height};
        std::fflush(stdout);
        if (RunScreenshot(static_cast<int>(std::size(args)), const_cast<char**>(args)) == 0) {
            ++written;
            std::printf("  %s\n", c.caption);
        }
    }
    return written;
}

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

// Runs frames until `seconds` more of game time have passed.
void RunFor(engine::Application& app, float seconds) {
    const double until = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() + 1e-6 < until)
        app.RunFrame();
}

bool Shot(engine::Application& app, const std::string& outDir, const char* file,
          const char* caption, std::string& error) {
    const std::string path = (std::filesystem::path(outDir) / file).string();
    if (!app.SaveScreenshot(path, error)) {
        std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
        return false;
    }
    std::printf("  %5.2f s  %s\n           -> %s\n", engine::Time::GameTime(), caption,
                path.c_str());
    return true;
}

// The vehicle scenes: the motorbike pulling a wheelie down the track, the helicopter lifting off
// its pad. Returns the pictures written.
int VehicleShots(engine::Application& app, engine::ScriptedInputSource& script,
                 const std::string& outDir, std::string& error) {
    int written = 0;
    engine::Time::SetTimeScale(1.0f);  // the pause panel left it at 0
    if (app.GetWorld().Scenes().LoadSceneNow("Bike")) {
        std::printf("tarnwick: the Bike scene: W to ride, 2 for full throttle\n");
        RunFor(app, 0.8f);
        script.SetKey(KeyCode::W, true);
        RunFor(app, 3.0f);
        script.SetKey(KeyCode::Alpha2, true);
        RunFor(app, 1.8f);
        // Seen from the side, where the wheelie shows.
        engine::SceneObject* camera = app.GetWorld().Find("Main Camera");
        engine::SceneObject* bike = app.GetWorld().Find("Motorbike");
        if (camera && bike) {
            if (auto* chase = camera->GetComponent<VehicleCamera>())
                chase->SetEnabled(false);
            const engine::Transform& b = bike->GetTransform();
            camera->GetTransform().SetPosition(b.Position() + engine::Vector3(4.5f, 0.6f, 1.5f));
            camera->GetTransform().LookAt(b.Position() + engine::Vector3(0.0f, 0.3f, 0.0f));
        }
        app.RunFrame();
        written += Shot(app, outDir, "22-bike.png", "motorbike, full throttle: a wheelie", error);
        script.SetKey(KeyCode::Alpha2, false);
        script.SetKey(KeyCode::W, false);
    }
    if (app.GetWorld().Scenes().LoadSceneNow("Helicopter")) {
        std::printf("tarnwick: the Helicopter scene: the right pad lifts, the left pad tips\n");
        engine::SceneObject* left = app.GetWorld().Find("Pads/Left Pad");
        engine::SceneObject* right = app.GetWorld().Find("Pads/Right Pad");
        Pad* leftPad = left ? left->GetComponent<Pad>() : nullptr;
        Pad* rightPad = right ? right->GetComponent<Pad>() : nullptr;
        RunFor(app, 1.5f);
        if (rightPad)
            rightPad->Y = 1.0f;
        if (leftPad)
            leftPad->X = -0.3f;
        RunFor(app, 3.0f);
        written += Shot(app, outDir, "23-helicopter.png", "helicopter lifting off its pad", error);
    }
    return written;
}

}  // namespace

static int RunPlaygroundTour(const std::string& outDir, int& written);

int RunTour(const std::string& outDir) {
    int written = 0;
    const int code = RunPlaygroundTour(outDir, written);
    if (code != 0)
        return code;
    const int chapters = RunChapters(outDir);
    written += chapters;
    std::printf(
        "tarnwick: tour done, %d screenshots in %s (with a display, ./play opens the game "
        "window)\n",
        written, outDir.c_str());
    return chapters == static_cast<int>(std::size(CHAPTERS)) ? 0 : 1;
}

static int RunPlaygroundTour(const std::string& outDir, int& written) {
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
    while (shot < shotCount) {
        while (step < stepCount && engine::Time::GameTime() + 1e-6 >= STEPS[step].at) {
            if (STEPS[step].action)
                STEPS[step].action();
            else if (STEPS[step].axis)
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
    const std::string pausePath = (std::filesystem::path(outDir) / "17-pause.png").string();
    const bool pauseShot = app.SaveScreenshot(pausePath, error);
    if (pauseShot) {
        ++written;
        std::printf("           -> %s\n", pausePath.c_str());
    } else {
        std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
    }

    // Back to the menu from the pause panel, with the coins picked up on the way: the daily
    // reward panel, a claim, and a rewarded advert.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            app.RunFrame();
    };
    auto menuShot = [&](const char* file, const char* caption) {
        const std::string path = (std::filesystem::path(outDir) / file).string();
        if (!app.SaveScreenshot(path, error)) {
            std::fprintf(stderr, "tarnwick tour: %s\n", error.c_str());
            return;
        }
        ++written;
        std::printf("  %-44s %d coins\n           -> %s\n", caption, Money(), path.c_str());
    };
    int menuShots = 0;
    if (Click("HUD/PausePanel/Window/Menu")) {
        frames(40);  // the menu loads; the test advert is ready after a second
        menuShot("18-menu.png", "the menu, today's reward waiting");
        const DayliRewardManager* rewards = engine::FindObjectOfType<DayliRewardManager>();
        if (rewards && !rewards->Tiles().empty() && rewards->Tiles()[0]) {
            rewards->Tiles()[0]->GetButton()->Press();
            frames(8);
            menuShot("19-reward-claimed.png", "day 1 claimed");
        }
        Click("Canvas/RewardPanel/Frame/Close");
        Click("Canvas/AdvertMoney");
        frames(200);  // a little over six seconds: the skip button is up
        menuShot("20-advert.png", "a rewarded advert playing");
        if (engine::AdvertisingService* ads = engine::AdvertisingService::Current(false))
            ads->Finish();
        frames(8);
        menuShot("21-menu-after-advert.png", "the advert watched to the end");
        menuShots = 4;
    }
    written += VehicleShots(app, script, outDir, error);
    return written == static_cast<int>(shotCount) + 1 + menuShots + 2 ? 0 : 1;
}
