#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {

class Application;

// The window's display settings for code that has the world but not the application (a
// settings panel in a scene): found with World::GetSystem<WindowControl>(). The application adds
// it when it opens a window; headless worlds have none.
class WindowControl final : public WorldSystem {
public:
    explicit WindowControl(Application& app) : app_(app) {}
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    bool Vsync() const;
    void SetVsync(bool vsync);

private:
    Application& app_;
};

}  // namespace engine
