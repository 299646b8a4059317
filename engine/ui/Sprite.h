#pragma once

#include <memory>
#include <string>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// A picture for UI images: a texture, or a part of one. Sprites are assets: made in code
// (content/ draws the game's) and registered as global assets under their resource path, so
// that scene files and Resources::Load find them ("Sprites/Handles/Handle_Plain").
class Sprite {
public:
    Sprite() = default;
    // The whole of `texture`.
    explicit Sprite(std::shared_ptr<Texture> texture);
    // The part `pixelRect` (pixels, origin at the image's lower left) of `texture`.
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // Pixels of the texture the sprite covers (origin lower left).
    Rect PixelRect() const { return rect_; }
    // Texture coordinates of the covered part: u and v of the lower-left and upper-right corners.
    Rect UvRect() const;
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Width / height of the picture; 1 without a texture.
    float Aspect() const;

    static void Describe(TypeBuilder<Sprite>& type);

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
