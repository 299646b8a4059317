#pragma once

#include <string>

// Without a display (no DISPLAY or WAYLAND_DISPLAY) and no video driver chosen, picks SDL's
// offscreen driver so that windows and GL contexts still work (EGL, no X needed). Returns true
// when there is no display.
bool UseOffscreenVideoWithoutDisplay();
