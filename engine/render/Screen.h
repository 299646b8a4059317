#pragma once

namespace engine {

// Size of the drawable area the game renders into, in pixels (the window's back buffer, or the
// offscreen target in headless runs). The platform layer sets it at start-up and on every resize;
// cameras and the immediate-mode GUI read it. Before any platform exists it reports 1280 x 720 so
// that camera maths in tests has a sane aspect.
class Screen {
public:
    static int Width();
    static int Height();
    // Dots per inch of the display (96 when unknown).
    static float Dpi();
    // Called by the platform layer. Sizes below 1 are raised to 1 (a minimised window must not
    // produce a zero aspect ratio).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
