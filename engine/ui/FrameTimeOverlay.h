#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/ui/FrameTimes.h"

namespace engine {

// A small tool window with the frame's time split (physics, logic, animation, render, GUI) and
// what the renderer drew. Call inside the GUI pass; `open` is cleared when the user closes it.
void DrawFrameTimeOverlay(const FrameTimes& times, const RenderStats& stats, bool* open);

}  // namespace engine
