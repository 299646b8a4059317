#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
struct DebugLines {
    bool enabled = false;
    std::vector<DebugDraw::Line> lines;
};
DebugLines& State() {
    static DebugLines state;
    return state;
}
}  // namespace

bool DebugDraw::Enabled() {
    return State().enabled;
}

void DebugDraw::SetEnabled(bool enabled) {
    State().enabled = enabled;
    if (enabled)
        State().lines.reserve(16384);
    else
        State().lines.clear();
}

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    DebugLines& s = State();
    if (!s.enabled || s.lines.size() >= MAX_LINES)
        return;
    s.lines.push_back({from, to, Color32(color)});
}

void DebugDraw::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color) {
    DrawLine(origin, origin + direction, color);
}

void DebugDraw::DrawBox(const Bounds& b, const Color& color) {
    if (!State().enabled)
        return;
    const Vector3 lo = b.min(), hi = b.max();
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                          {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                          {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    for (int i = 0; i < 4; ++i) {
        DrawLine(c[i], c[(i + 1) % 4], color);
        DrawLine(c[i + 4], c[(i + 1) % 4 + 4], color);
        DrawLine(c[i], c[i + 4], color);
    }
}

void DebugDraw::DrawSphere(const Vector3& center, float radius, const Color& color) {
    if (!State().enabled)
        return;
    constexpr int SEGMENTS = 16;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = static_cast<float>(i) / SEGMENTS * 2.0f * Mathf::PI;
        const float a1 = static_cast<float>(i + 1) / SEGMENTS * 2.0f * Mathf::PI;
        const float c0 = std::cos(a0) * radius, s0 = std::sin(a0) * radius;
        const float c1 = std::cos(a1) * radius, s1 = std::sin(a1) * radius;
        DrawLine(center + Vector3(c0, s0, 0), center + Vector3(c1, s1, 0), color);
        DrawLine(center + Vector3(c0, 0, s0), center + Vector3(c1, 0, s1), color);
        DrawLine(center + Vector3(0, c0, s0), center + Vector3(0, c1, s1), color);
    }
}

const std::vector<DebugDraw::Line>& DebugDraw::Lines() {
    return State().lines;
}

void DebugDraw::Clear() {
    State().lines.clear();
}

}  // namespace engine
