/*
 * Adds one quad for the picture: the sprite's part of its texture, or an untextured coloured quad
 * when there is no sprite or its texture is null. Without a RectTransform nothing is added.
 */
#include "engine/ui/Image.h"

#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

void Image::Populate(UiDrawList& list) const {
    const RectTransform* rect = Rect();
    if (!rect)
        return;
    const Color color = DrawColor();
    if (color.a <= 0.0f)
        return;  // invisible touch areas cost no quad
    engine::Rect r = rect->GetRect();
    Vector2 uvMin{0.0f, 0.0f}, uvMax{1.0f, 1.0f};
    const Texture* texture = nullptr;
    if (sprite_ && sprite_->GetTexture()) {
        texture = sprite_->GetTexture().get();
        const engine::Rect uv = sprite_->UvRect();
        uvMin = uv.Min();
        uvMax = uv.Max();
        // Shrinks the side that is too long and centres the result: a 200 x 100 rectangle with
        // aspect 1 becomes 100 wide and moves right by 50. Empty rectangles are left alone, as the
        // height is a divisor.
        if (preserveAspect_ && r.width > 0.0f && r.height > 0.0f) {
            const float aspect = sprite_->Aspect();
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    list.AddQuad(r.Min(), r.Max(), uvMin, uvMax, color, texture);
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Setting("sprite", &Image::sprite_);
    type.Setting("preserveAspect", &Image::preserveAspect_);
}

}  // namespace engine::ui
