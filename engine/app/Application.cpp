#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/app/EngineSetup.h"
#include "engine/app/PhysicsDebugLines.h"
#include "engine/app/WindowControl.h"
#include "engine/core/DebugLog.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/FrameTimeOverlay.h"
#include "engine/ui/FrameTimingMark.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/Inspector.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Frames a second while the window is minimised or has lost the input focus.
constexpr float BACKGROUND_FRAME_RATE = 20.0f;
}  // namespace

struct Application::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    std::chrono::steady_clock::time_point last;
    bool started = false;
    Inspector inspector;
    SdlInputSource* sdlInput = nullptr;

    ~Platform() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        // The video subsystem and the GL library stay loaded until the process ends: unloading
        // the driver tears down state it never frees, and a later window in the same process
        // (tests, a second screenshot) would load it all again.
    }
};

Application::Application(ApplicationSettings settings)
    : settings_(std::move(settings)),
      ownedWorld_(std::make_unique<World>()),
      world_(ownedWorld_.get()),
      platform_(std::make_unique<Platform>()) {
    showInspector_ = settings_.showInspector;
    showFrameTimes_ = settings_.showFrameTimes;
    fullscreen_ = settings_.fullscreen;
}

Application::Application(ApplicationSettings settings, World& world)
    : settings_(std::move(settings)), world_(&world), platform_(std::make_unique<Platform>()) {
    showInspector_ = settings_.showInspector;
    showFrameTimes_ = settings_.showFrameTimes;
    fullscreen_ = settings_.fullscreen;
}

Application::~Application() {
    // The world's systems (GUI, renderer) free GL objects, so they go before the context.
    ownedWorld_.reset();
    world_ = nullptr;
    platform_.reset();
}

bool Application::Initialize(std::string& error) {
    Platform& p = *platform_;
    std::unique_ptr<RenderBackend> backend;
    float dpiScale = 1.0f;
    if (settings_.headless) {
        backend = std::make_unique<NullRenderBackend>();
        Screen::SetSize(settings_.width, settings_.height);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError() +
                    " (without a display, set SDL_VIDEODRIVER=offscreen or run headless)";
            return false;
        }
        p.sdlStarted = true;
        static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        if (!glLoaded) {
            error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (settings_.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (settings_.highDpi)
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= settings_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (settings_.fullscreen && !settings_.hidden)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        p.window =
            SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, settings_.width, settings_.height, flags);
        if (!p.window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        p.context = SDL_GL_CreateContext(p.window);
        if (!p.context) {
            error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(p.window, p.context);
        SetVsync(settings_.vsync);
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(p.window), &ddpi, nullptr, nullptr) == 0 &&
            ddpi > 0.0f)
            Screen::SetDpi(ddpi);
        UpdateScreenSize();
        int logicalW = 0;
        SDL_GetWindowSize(p.window, &logicalW, nullptr);
        if (logicalW > 0)
            dpiScale = static_cast<float>(Screen::Width()) / static_cast<float>(logicalW);
        auto gl = std::make_unique<GLRenderBackend>();
        if (!gl->Initialize(error))
            return false;
        backend = std::move(gl);
    }

    World& world = *world_;
    auto& open = world.AddSystem<FrameTimingMark>(FrameTimingMark::Role::Open, timings_);
    if (settings_.installSystems)
        settings_.installSystems(world);
    else
        AddEngineSystems(world, settings_.headless ? AudioOutput::Silent : AudioOutput::Device);
    if (p.window) {
        if (InputSystem* input = world.GetSystem<InputSystem>()) {
            SdlInputSource& sdl = input->AddSource<SdlInputSource>();
            int w = 0, h = 0;
            SDL_GetWindowSize(p.window, &w, &h);
            sdl.SetWindowSize(w, h);
            p.sdlInput = &sdl;
            eventHook = [&sdl](const void* e) { sdl.HandleEvent(e); };
        }
    }
    if (p.window)
        world.AddSystem<WindowControl>(*this);
    render_ = &world.AddSystem<RenderSystem>(std::move(backend));
    // F3's debug lines show the physics shapes.
    render_->debugDrawHook = [this] { DrawPhysicsDebugLines(*world_); };
    gui_ = &world.AddSystem<GuiSystem>(p.window, p.context, &render_->Backend(), dpiScale);
    world.AddSystem<FrameTimingMark>(FrameTimingMark::Role::Close, timings_, &open);
    // Pointer positions come in window points; the UI lays out in drawable pixels.
    if (auto* ui = world.GetSystem<ui::UiSystem>())
        ui->SetPointerScale(dpiScale);

    gui_->toolWindows.push_back([this] {
        if (showFrameTimes_)
            DrawFrameTimeOverlay(timings_, render_->Backend().LastStats(), &showFrameTimes_);
    });
    gui_->toolWindows.push_back([this] {
        if (showInspector_)
            platform_->inspector.Draw(&showInspector_);
    });
    return true;
}

void Application::UpdateScreenSize() {
    Platform& p = *platform_;
    if (!p.window)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(p.window, &w, &h);
    Screen::SetSize(w, h);
    if (p.sdlInput) {
        SDL_GetWindowSize(p.window, &w, &h);
        p.sdlInput->SetWindowSize(w, h);
    }
}

void Application::SetVsync(bool vsync) {
    settings_.vsync = vsync;
    if (!platform_->context)
        return;
    // Adaptive vsync where the driver has it, else plain vsync.
    if (vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Application::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (platform_->window)
        SDL_SetWindowFullscreen(platform_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

void Application::PollEvents() {
    Platform& p = *platform_;
    if (!p.window)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            UpdateScreenSize();
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F1) {
                showInspector_ = !showInspector_;
                continue;
            }
            if (k == SDLK_F2) {
                showFrameTimes_ = !showFrameTimes_;
                continue;
            }
            if (k == SDLK_F3) {
                DebugDraw::SetEnabled(!DebugDraw::Enabled());
                continue;
            }
            if (k == SDLK_F4) {
                if (auto* ui = world_->GetSystem<ui::UiSystem>())
                    ui->showOutlines = !ui->showOutlines;
                continue;
            }
            if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                SetFullscreen(!fullscreen_);
                continue;
            }
        }
        const bool toolsWantIt = gui_ && gui_->ProcessEvent(&e);
        // Releases reach the game even while the tool windows hold the keyboard or the mouse:
        // they may have taken it after the game saw the press (a field of the inspector clicked
        // while walking), and a lost release would leave the key held in the game, the
        // character walking on, until the key is pressed again. A release of something the game
        // never saw pressed changes nothing there.
        const bool release = e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP;
        if ((!toolsWantIt || release) && eventHook)
            eventHook(&e);
    }
}

void Application::Present() {
    if (pendingSwap_ && platform_->window)
        SDL_GL_SwapWindow(platform_->window);
    pendingSwap_ = false;
}

bool Application::RunFrame() {
    Platform& p = *platform_;
    float dt = settings_.fixedFrameDelta;
    // A frame rate the game asked for (Time::SetTargetFrameRate) holds a window without vsync
    // to it: the loop sleeps out the rest of each frame instead of spinning.
    const int target = Time::TargetFrameRate();
    if (target > 0 && !settings_.vsync && !settings_.headless && p.started) {
        const auto due = p.last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / target));
        std::this_thread::sleep_until(due);
    }
    const auto now = std::chrono::steady_clock::now();
    if (!(dt > 0.0f)) {
        dt = p.started ? std::chrono::duration<float>(now - p.last).count() : 1.0f / 60.0f;
        dt = Mathf::Clamp(dt, 1e-4f, settings_.maxFrameDelta);
    }
    p.last = now;
    p.started = true;
    return RunFrame(dt);
}

bool Application::RunFrame(float frameDelta) {
    // Show the previous frame first: until now it stayed in the back buffer for screenshots.
    Present();
    PollEvents();
    if (quit_)
        return false;
    world_->Step(frameDelta);
    pendingSwap_ = true;
    if (world_->QuitRequested())
        quit_ = true;
    return !quit_;
}

int Application::Run() {
    using Clock = std::chrono::steady_clock;
    auto frameOf = [](float rate) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / rate));
    };
    const bool capped = settings_.maxFrameRate > 0.0f;
    const Clock::duration frame =
        capped ? frameOf(settings_.maxFrameRate) : Clock::duration::zero();
    const Clock::duration background = frameOf(BACKGROUND_FRAME_RATE);
    Clock::time_point due = Clock::now();
    while (RunFrame()) {
        // A minimised window, or one the player has switched away from, needs few frames.
        Clock::duration step = frame;
        if (SDL_Window* window = platform_->window) {
            const Uint32 flags = SDL_GetWindowFlags(window);
            const bool away =
                (flags & SDL_WINDOW_MINIMIZED) != 0 ||
                ((flags & SDL_WINDOW_HIDDEN) == 0 && (flags & SDL_WINDOW_INPUT_FOCUS) == 0);
            if (away && background > step)
                step = background;
        }
        if (step == Clock::duration::zero())
            continue;
        // Frames that came in faster than the cap wait out the rest; a late frame restarts the
        // schedule instead of rushing to catch up.
        due += step;
        const Clock::time_point now = Clock::now();
        if (due > now)
            std::this_thread::sleep_until(due);
        else if (now - due > 4 * step)
            due = now;
    }
    Present();
    world_->Quit();
    return 0;
}

bool Application::SaveScreenshot(const std::string& path, std::string& error) {
    Image image;
    if (!render_->Backend().ReadPixels(image, error))
        return false;
    return image.SavePng(path, error);
}

}  // namespace engine
