#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Texture;

}  // namespace engine

namespace engine::ui {

// Where UI graphics put their quads while the UI system draws: screen-space triangles (pixels,
// origin lower left) in draw order, merged into one batch while the texture stays the same.
// Writes into the frame's UI lists, which keep their capacity from frame to frame.
class UiDrawList {
public:
    UiDrawList(std::vector<RenderFrame::UiVertex>& vertices,
               std::vector<RenderFrame::UiBatch>& batches)
        : vertices_(&vertices), batches_(&batches) {}

    // How local points of the graphic being drawn reach the screen: its local-to-world matrix,
    // then `camera` (null: world space is screen space, as on overlay canvases).
    // `pixelsPerUnit` is about how many screen pixels one local unit covers (text picks the
    // size of its font atlas by it).
    void SetTransform(const Matrix4x4& localToWorld, const Camera* camera,
                      float pixelsPerUnit = 1.0f);
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // A quad given by its local lower-left and upper-right corners, with texture coordinates
    // (u, v of the same corners), tinted `color`. Null texture: plain colour.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color,
                 const Texture* texture);
    // A quad from four local corners (lower-left, lower-right, upper-right, upper-left) - for
    // slanted (italic) glyphs.
    void AddQuad(const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax, const Color& color,
                 const Texture* texture);
    // A screen-space outline of four corners, `width` pixels wide (debug outlines).
    void AddScreenOutline(const Vector2 (&corners)[4], float width, const Color& color);

private:
    std::vector<RenderFrame::UiVertex>* vertices_;
    std::vector<RenderFrame::UiBatch>* batches_;
    Matrix4x4 localToWorld_ = Matrix4x4::identity;
    const Camera* camera_ = nullptr;
    float pixelsPerUnit_ = 1.0f;

    Vector2 ToScreen(Vector2 local) const;
    void Emit(const Vector2 (&screen)[4], Vector2 uvMin, Vector2 uvMax, const Color& color,
              const Texture* texture);
};

}  // namespace engine::ui
