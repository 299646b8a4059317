/*
 * Describes a pixel rectangle of a texture and derives its texture coordinates and aspect ratio.
 */
#include "engine/ui/Sprite.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine::ui {

Sprite::Sprite(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    // A null texture is accepted and leaves rect_ at its default.
    if (texture_)
        rect_ = {0.0f, 0.0f, static_cast<float>(texture_->Width()),
                 static_cast<float>(texture_->Height())};
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(pixelRect), pixelsPerUnit_(pixelsPerUnit) {}

Rect Sprite::UvRect() const {
    // Falls back to the full 0..1 range, which also avoids dividing by zero.
    if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    // Origin and size as fractions: 32 pixels from x 64 in a 256-wide texture give x 0.25, width
    // 0.125.
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

float Sprite::Aspect() const {
    return rect_.height > 0.0f ? rect_.width / rect_.height : 1.0f;
}

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Setting("texture", &Sprite::texture_);
    type.Setting("rect", &Sprite::rect_).Unit("px");
    type.Setting("pixelsPerUnit", &Sprite::pixelsPerUnit_);
}

}  // namespace engine::ui
