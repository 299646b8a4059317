/*
 * Checks the environment for a display; call it before SDL starts its video, which is when
 * SDL_VIDEODRIVER is read. Empty variables count as unset.
 */
#include "app/OffscreenVideo.h"

#include <cstdlib>

bool UseOffscreenVideoWithoutDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool noDisplay = (!x || !*x) && (!wayland || !*wayland);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (noDisplay && (!driver || !*driver))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return noDisplay;
}
