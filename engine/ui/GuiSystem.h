#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderBackend;
class Texture;

// The immediate-mode GUI pass of the frame loop, on Dear ImGui: collects the GUI calls of the
// OnGUI hooks, sorts them by depth and draws them over the scene, then the tool windows
// (inspector, timings) on top. Without a window it still runs (headless), it just draws nothing.
class GuiSystem final : public WorldSystem {
public:
    // `sdlWindow` and `glContext` are the platform's SDL_Window* and SDL_GLContext; null for
    // headless. `backend` gives GPU handles of textures. `dpiScale` is display dots / 96.
    GuiSystem(void* sdlWindow, void* glContext, RenderBackend* backend, float dpiScale = 1.0f);
    ~GuiSystem() override;

    // Feeds one SDL_Event. Returns true when the GUI's tool windows want it (the game should
    // then ignore mouse or keyboard input).
    bool ProcessEvent(const void* sdlEvent);
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    void BeginGUI() override;
    void EndGUI() override;

    // Called inside the pass after the game's controls, for tool windows drawn with ImGui.
    std::vector<std::function<void()>> toolWindows;

    // For the GUI facade.
    static GuiSystem* Active();
    struct Command {
        enum Kind { Label, Box, Button, Texture } kind = Label;
        Rect rect;
        Color color;
        int depth = 0;
        float fontSize = 16.0f;
        std::uint32_t textBegin = 0, textEnd = 0;
        std::uintptr_t texture = 0;
        float uv[4] = {0, 0, 1, 1};
        bool hovered = false;
        bool held = false;
    };
    void Add(Command command, std::string_view text);
    // Mouse state for buttons (GUI coordinates).
    bool MouseOver(const Rect& r) const;
    bool ClickedIn(const Rect& r) const;
    bool PressedIn(const Rect& r) const;
    RenderBackend* Backend() const { return backend_; }
    float DpiScale() const { return dpiScale_; }

    // GUI state shared with the facade.
    int depth = 0;
    Color color = Color::white;
    float fontSize = 16.0f;

private:
    void* window_;
    RenderBackend* backend_;
    float dpiScale_;
    bool platform_ = false;
    bool inPass_ = false;
    std::vector<Command> commands_;
    std::vector<std::uint32_t> order_;
    std::vector<char> text_;
    std::uint64_t lastCounter_ = 0;
};

}  // namespace engine
