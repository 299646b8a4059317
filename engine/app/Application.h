#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/FrameTimes.h"

namespace engine {

class GuiSystem;
class RenderSystem;

// How the game's window (or the lack of one) is set up.
struct ApplicationSettings {
    std::string title = "tarnwick";
    // Window size in logical pixels (the drawable may be larger on high-DPI displays).
    int width = 1280;
    int height = 720;
    // No window and no GPU: null renderer, the GUI pass runs but draws nothing.
    bool headless = false;
    // A window that is never shown: with SDL_VIDEODRIVER=offscreen it needs no display at all.
    // Used for screenshots.
    bool hidden = false;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    // > 0: every frame advances exactly this many seconds (repeatable runs, screenshots);
    // 0: frames advance by the real time that passed, at most maxFrameDelta.
    float fixedFrameDelta = 0.0f;
    float maxFrameDelta = 0.1f;
    // The most frames a second Run() draws. With vsync working the display holds the loop to its
    // refresh rate and this never bites; with vsync off, or a driver that ignores it, the loop
    // would otherwise spin at full speed on every core the GL driver has. 0: no cap. A minimised
    // window, or one without the input focus, runs at a few frames a second whatever this is.
    float maxFrameRate = 144.0f;
    // Start with the tool windows open.
    bool showInspector = false;
    bool showFrameTimes = false;
    // Called during Initialize after the timing mark and before the render and GUI systems:
    // the place to add input, physics, audio and animation systems in their frame order. Empty:
    // the engine's standard systems (AddEngineSystems), with sound from the device when there
    // is a window and silent when headless.
    std::function<void(World&)> installSystems;

    // A hidden window of exactly width x height pixels for pictures and repeatable runs: no
    // vsync, no high-DPI scaling, every frame advancing frameDelta seconds.
    static ApplicationSettings Offscreen(int width, int height, float frameDelta = 1.0f / 60.0f) {
        ApplicationSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.vsync = false;
        s.highDpi = false;
        s.fixedFrameDelta = frameDelta;
        return s;
    }
};

// The running game on this machine: the world, its window and GL context (or none when
// headless), the render and GUI systems, and the loop that feeds them frames.
//
// Keys handled here: F1 inspector, F2 frame times, F3 debug lines (physics shapes), F4 UI
// rectangle outlines, F11 or Alt+Enter fullscreen. Everything else goes to `eventHook` (the input
// source).
class Application {
public:
    explicit Application(ApplicationSettings settings = {});
    // Opens the window for a world made elsewhere (the scenario runner's): Initialize adds the
    // engine, render and GUI systems to it. `world` must be destroyed before the Application,
    // since its render and GUI systems free GL objects of the Application's context.
    Application(ApplicationSettings settings, World& world);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window and GL context (or the null backends). On failure returns false and
    // says why; the application must not be used further.
    bool Initialize(std::string& error);

    World& GetWorld() { return *world_; }
    RenderSystem& Renderer() { return *render_; }
    GuiSystem& Gui() { return *gui_; }
    const ApplicationSettings& Settings() const { return settings_; }
    bool Headless() const { return settings_.headless; }

    // One frame: window events, the world's frame, then the swap. Frame length from the
    // settings (fixed or measured). Returns false once quitting was asked for.
    bool RunFrame();
    // One frame of exactly `frameDelta` seconds.
    bool RunFrame(float frameDelta);
    // Runs frames until quit; returns the process exit code.
    int Run();
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Saves the last frame as a PNG. Without a GPU (headless) this fails with a clear message.
    // Call between frames; the picture is the frame RunFrame drew last.
    bool SaveScreenshot(const std::string& path, std::string& error);

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    // Waits for the display's refresh at each swap (adaptive where the driver has it).
    void SetVsync(bool vsync);
    bool Vsync() const { return settings_.vsync; }
    void SetInspectorVisible(bool visible) { showInspector_ = visible; }
    void SetFrameTimesVisible(bool visible) { showFrameTimes_ = visible; }
    const FrameTimes& Timings() const { return timings_; }

    // Every SDL event not consumed by the window or the GUI's tool windows, as `const
    // SDL_Event*`. With a window and an InputSystem, Initialize adds an SDL input source and
    // points this at it.
    std::function<void(const void* sdlEvent)> eventHook;

    struct Platform;

private:
    ApplicationSettings settings_;
    std::unique_ptr<World> ownedWorld_;  // null when the world was handed in
    World* world_ = nullptr;
    std::unique_ptr<Platform> platform_;
    RenderSystem* render_ = nullptr;
    GuiSystem* gui_ = nullptr;
    FrameTimes timings_;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool showInspector_ = false;
    bool showFrameTimes_ = false;
    // The frame is drawn into the back buffer, read back for screenshots, then shown.
    bool pendingSwap_ = false;

    void PollEvents();
    void UpdateScreenSize();
    void Present();
};

}  // namespace engine
