#pragma once

#include <array>
#include <memory>

#include "engine/ui/FontStyle.h"

namespace engine {

class Font;

}  // namespace engine

namespace engine::ui {

// The UI's default font family (DejaVu Sans in four faces), baked at a few pixel sizes on first
// use, so that text is drawn from an atlas close to its size on screen and stays crisp on dense
// displays. Owned by the UI system; baking happens once per face and size (warm-up).
class UiFonts {
public:
    UiFonts();
    ~UiFonts();
    // The process's cache (fonts are immutable once baked; GPU copies live in the backends).
    static UiFonts& Default();
    // The baked font for `style` nearest above `pixelSize` (the largest for bigger text), and the
    // factor from its atlas pixels to `pixelSize`. Null when the font files are missing.
    const Font* Get(FontStyle style, float pixelSize, float& scale);

    static constexpr std::array<float, 8> SIZES = {12, 16, 20, 24, 32, 40, 48, 64};

private:
    std::array<std::array<std::shared_ptr<Font>, SIZES.size()>, 4> fonts_;
    std::array<std::array<bool, SIZES.size()>, 4> tried_{};
};

}  // namespace engine::ui
