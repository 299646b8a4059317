#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds;

// Lines for debugging (physics shapes, rays, paths) collected during a frame and drawn by the
// renderer over the scene, then cleared. Calls cost a push into a pre-sized buffer; while lines
// are switched off (the default) they cost nothing.
class DebugDraw {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color32 color;
    };

    static bool Enabled();
    static void SetEnabled(bool enabled);

    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::white);
    static void DrawRay(const Vector3& origin, const Vector3& direction,
                        const Color& color = Color::white);
    static void DrawBox(const Bounds& bounds, const Color& color = Color::white);
    static void DrawSphere(const Vector3& center, float radius, const Color& color = Color::white);

    // The lines of this frame, and the renderer's reset after drawing them.
    static const std::vector<Line>& Lines();
    static void Clear();

    // More lines than this per frame are dropped (so that a runaway loop cannot eat memory).
    static constexpr std::size_t MAX_LINES = 200000;
};

}  // namespace engine
