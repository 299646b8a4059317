/*
 * Turns quads given in a graphic's local space into screen-pixel triangles at the end of the
 * frame's vertex and batch lists. SetTransform comes before a graphic's quads, because both
 * AddQuad overloads map their corners through the stored matrix and camera. Outlines arrive in
 * pixels already and skip that mapping. All three paths end in Emit, which keeps each batch's
 * vertex range in step with the vertex list.
 */
#include "engine/ui/UiDrawList.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine::ui {

namespace {

std::uint8_t Byte(float v) {
    // Adding 0.5 before the cut rounds to the nearest step: 0.85 gives 217.25, stored as 217, and
    // 1.0 gives 255.5, stored as 255.
    return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

void UiDrawList::SetTransform(const Matrix4x4& localToWorld, const Camera* camera,
                              float pixelsPerUnit) {
    localToWorld_ = localToWorld;
    camera_ = camera;
    pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
}

Vector2 UiDrawList::ToScreen(Vector2 local) const {
    const Vector3 world = localToWorld_.MultiplyPoint({local.x, local.y, 0.0f});
    if (!camera_)
        return {world.x, world.y};
    const Vector3 s = camera_->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void UiDrawList::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color,
                         const Texture* texture) {
    // Each corner is mapped by itself, so a rotated or perspective-viewed rectangle keeps its true
    // shape.
    const Vector2 screen[4] = {ToScreen(min), ToScreen({max.x, min.y}), ToScreen(max),
                               ToScreen({min.x, max.y})};
    Emit(screen, uvMin, uvMax, color, texture);
}

void UiDrawList::AddQuad(const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax,
                         const Color& color, const Texture* texture) {
    const Vector2 screen[4] = {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2]),
                               ToScreen(corners[3])};
    Emit(screen, uvMin, uvMax, color, texture);
}

void UiDrawList::AddScreenOutline(const Vector2 (&c)[4], float width, const Color& color) {
    // Each edge as a thin quad of `width` pixels, outward from nothing in particular: good
    // enough to see rectangles.
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = c[i], b = c[(i + 1) % 4];
        Vector2 d{b.x - a.x, b.y - a.y};
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal corners have no direction, and dividing by their zero length would spoil the
        // vertices.
        if (len <= 0.0f)
            continue;
        // The normal is half the width long, so a width of 1.5 reaches 0.75 pixels to either side
        // of the edge.
        const Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
        const Vector2 q[4] = {{a.x - n.x, a.y - n.y},
                              {b.x - n.x, b.y - n.y},
                              {b.x + n.x, b.y + n.y},
                              {a.x + n.x, a.y + n.y}};
        Emit(q, {0, 0}, {1, 1}, color, nullptr);
    }
}

void UiDrawList::Emit(const Vector2 (&s)[4], Vector2 uvMin, Vector2 uvMax, const Color& color,
                      const Texture* texture) {
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    // Comparing with the last batch alone preserves draw order: textures A, B, A make three
    // batches.
    if (batches_->empty() || batches_->back().texture != texture) {
        RenderFrame::UiBatch batch;
        batch.texture = texture;
        batch.first = static_cast<std::uint32_t>(vertices_->size());
        batches_->push_back(batch);
    }
    const Vector2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    // Two triangles share the diagonal from corner 0 to corner 2; those two corners are written
    // twice, as there is no index list.
    static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
    for (int i : ORDER) {
        RenderFrame::UiVertex v{};
        v.position[0] = s[i].x;
        v.position[1] = s[i].y;
        v.position[2] = 0.0f;
        v.uv[0] = uv[i].x;
        v.uv[1] = uv[i].y;
        v.color[0] = r;
        v.color[1] = g;
        v.color[2] = b;
        v.color[3] = a;
        vertices_->push_back(v);
    }
    batches_->back().count += 6;
}

}  // namespace engine::ui
