#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A picture filling its rectangle: the sprite tinted by the colour, or a plain colour without a
// sprite. A colour with alpha 0 draws nothing but still catches pointers (an invisible touch
// area).
class Image final : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Keeps the sprite's aspect ratio inside the rectangle (centred) instead of stretching it.
    bool PreserveAspect() const { return preserveAspect_; }
    void PreserveAspect(bool on) { preserveAspect_ = on; }

    void Populate(UiDrawList& list) const override;

    static void Describe(TypeBuilder<Image>& type);

private:
    std::shared_ptr<Sprite> sprite_;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui
