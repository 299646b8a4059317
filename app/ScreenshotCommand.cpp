// tarnwick screenshot --scene NAME [--scenario FILE] --at SECONDS --out FILE.png
// Renders a scene offscreen (no display needed) and saves the frame at the given game time.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/OffscreenVideo.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"

namespace {

int ScreenshotUsage(const std::string& problem) {
    std::fprintf(stderr,
                 "tarnwick screenshot: %s\nusage: tarnwick screenshot --scene NAME [--scenario "
                 "FILE] --at SECONDS --out FILE.png [--width W --height H]\n",
                 problem.c_str());
    return 2;
}

}  // namespace

int RunScreenshot(int argc, char** argv) {
    std::string scene, scenario, out;
    float at = -1.0f;
    int width = 1280, height = 720;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scene" && hasValue) {
            scene = argv[++i];
        } else if (arg == "--scenario" && hasValue) {
            scenario = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if ((arg == "--at" || arg == "--width" || arg == "--height") && hasValue) {
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(v >= 0.0) || v > 1e6)
                return ScreenshotUsage(std::string("bad number for ") + std::string(arg) + ": " +
                                       argv[i]);
            if (arg == "--at")
                at = static_cast<float>(v);
            else if (arg == "--width")
                width = static_cast<int>(v);
            else
                height = static_cast<int>(v);
        } else {
            return ScreenshotUsage("unknown or incomplete option " + std::string(arg));
        }
    }
    if (!scenario.empty())
        return ScreenshotUsage("--scenario is not available in this build yet");
    if (scene.empty() || out.empty() || at < 0.0f)
        return ScreenshotUsage("--scene, --at and --out are needed");
    if (width < 16 || height < 16)
        return ScreenshotUsage("the picture must be at least 16 x 16 pixels");

    UseOffscreenVideoWithoutDisplay();
    engine::ApplicationSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    settings.fixedFrameDelta = 1.0f / 60.0f;
    engine::Application app(settings);
    std::string error;
    if (!app.Initialize(error) || !PrepareGame(app.GetWorld(), error)) {
        std::fprintf(stderr, "tarnwick screenshot: %s\n", error.c_str());
        return 1;
    }
    if (!app.GetWorld().Scenes().LoadSceneNow(scene)) {
        std::fprintf(stderr, "tarnwick screenshot: cannot load scene \"%s\"\n", scene.c_str());
        return 2;
    }
    // Always at least one frame, then until the game clock reaches the time asked for.
    do {
        app.RunFrame();
    } while (engine::Time::GameTime() + 1e-6 < at);
    if (!app.SaveScreenshot(out, error)) {
        std::fprintf(stderr, "tarnwick screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("tarnwick screenshot: %s at %.2f s -> %s (%d x %d)\n", scene.c_str(),
                engine::Time::GameTime(), out.c_str(), width, height);
    return 0;
}
