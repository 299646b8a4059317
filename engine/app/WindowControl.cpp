/*
 * Forwards display settings straight to the application and keeps no copy of them.
 */
#include "engine/app/WindowControl.h"

#include "engine/app/Application.h"

namespace engine {

bool WindowControl::Fullscreen() const {
    return app_.Fullscreen();
}

void WindowControl::SetFullscreen(bool fullscreen) {
    // Asking for the current mode never reaches the application's setter.
    if (app_.Fullscreen() != fullscreen)
        app_.SetFullscreen(fullscreen);
}

bool WindowControl::Vsync() const {
    return app_.Vsync();
}

void WindowControl::SetVsync(bool vsync) {
    app_.SetVsync(vsync);
}

}  // namespace engine
