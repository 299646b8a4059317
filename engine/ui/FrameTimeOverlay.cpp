/*
 * Draws already smoothed frame times and the renderer's counters as one ImGui window, keeping no
 * state of its own.
 */
#include "engine/ui/FrameTimeOverlay.h"

#include <imgui.h>

namespace engine {

void DrawFrameTimeOverlay(const FrameTimes& t, const RenderStats& s, bool* open) {
    // Applied on first use only, so the window stays where the user drags it.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.6f);
    if (!ImGui::Begin("Frame times (F2)", open,
                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        // ImGui needs End after each Begin, even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    // Milliseconds to rate: 20 ms gives 50 fps. A zero time, as before the first measurement,
    // shows 0 instead of dividing by it.
    const float fps = t.frame > 0.0f ? 1000.0f / t.frame : 0.0f;
    ImGui::Text("frame     %6.2f ms  (%.0f fps)", t.frame, fps);
    ImGui::Text("physics   %6.2f ms  (%d steps)", t.physics, t.physicsSteps);
    ImGui::Text("logic     %6.2f ms", t.logic);
    ImGui::Text("animation %6.2f ms", t.animation);
    ImGui::Text("render    %6.2f ms", t.render);
    ImGui::Text("gui       %6.2f ms", t.gui);
    ImGui::Separator();
    ImGui::Text("%d views, %d draws, %d triangles", s.views, s.drawCalls, s.triangles);
    ImGui::Text("%d shadow casters, %d particles, %d glyphs", s.shadowCasters, s.billboards,
                s.textQuads);
    ImGui::End();
}

}  // namespace engine
