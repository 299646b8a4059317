#include "engine/ui/UiFonts.h"

#include <cstdlib>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine::ui {

namespace {

std::string FacePath(FontStyle style) {
    const char* env = std::getenv("TARNWICK_FONT");
    std::string regular = env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (style == FontStyle::Normal)
        return regular;
    // DejaVu's naming: Foo.ttf, Foo-Bold.ttf, Foo-Oblique.ttf, Foo-BoldOblique.ttf.
    const std::size_t dot = regular.rfind(".ttf");
    if (dot == std::string::npos)
        return regular;
    const char* suffix = style == FontStyle::Bold     ? "-Bold"
                         : style == FontStyle::Italic ? "-Oblique"
                                                      : "-BoldOblique";
    return regular.substr(0, dot) + suffix + regular.substr(dot);
}

}  // namespace

UiFonts::UiFonts() = default;
UiFonts::~UiFonts() = default;

UiFonts& UiFonts::Default() {
    static UiFonts fonts;
    return fonts;
}

const Font* UiFonts::Get(FontStyle style, float pixelSize, float& scale) {
    std::size_t bucket = SIZES.size() - 1;
    for (std::size_t i = 0; i < SIZES.size(); ++i) {
        if (SIZES[i] >= pixelSize) {
            bucket = i;
            break;
        }
    }
    const int face = static_cast<int>(style);
    std::shared_ptr<Font>& slot = fonts_[face][bucket];
    if (!slot && !tried_[face][bucket]) {
        tried_[face][bucket] = true;
        std::string error;
        slot = Font::Load(FacePath(style), SIZES[bucket], error);
        if (!slot && style != FontStyle::Normal) {
            // A missing face falls back to the regular one.
            float ignored = 1.0f;
            const Font* regular = Get(FontStyle::Normal, SIZES[bucket], ignored);
            if (regular)
                slot = fonts_[0][bucket];
        } else if (!slot) {
            DebugLog::Warning(error + "; UI text will not be drawn");
        } else {
            MarkSolidTexel(*slot);
        }
    }
    if (!slot)
        return nullptr;
    scale = pixelSize / slot->PixelHeight();
    return slot.get();
}

void UiFonts::MarkSolidTexel(Font& font) {
    const std::shared_ptr<Texture>& atlas = font.Atlas();
    if (!atlas || solidCount_ >= static_cast<int>(solids_.size()))
        return;
    Image& image = atlas->EditImage();
    const int w = image.Width(), h = image.Height();
    // The packer fills the atlas from the top left; a 3 x 3 block in the bottom-right corner is
    // normally free. Made opaque white, its middle texel samples as exactly white even with
    // bilinear filtering.
    const int x0 = w - 4, y0 = h - 4;
    if (x0 < 0 || y0 < 0)
        return;
    for (int y = y0; y < y0 + 3; ++y) {
        for (int x = x0; x < x0 + 3; ++x) {
            if (image.GetPixel(x, y).a != 0)
                return;  // taken by a glyph: no shared batches for this atlas
        }
    }
    for (int y = y0; y < y0 + 3; ++y) {
        for (int x = x0; x < x0 + 3; ++x)
            image.SetPixel(x, y, Color32(255, 255, 255, 255));
    }
    atlas->Apply();
    // Texture v runs from the bottom row (v = 0) up; image rows from the top.
    Solid& s = solids_[static_cast<std::size_t>(solidCount_++)];
    s.atlas = atlas.get();
    s.uv = {(static_cast<float>(x0) + 1.5f) / static_cast<float>(w),
            1.0f - (static_cast<float>(y0) + 1.5f) / static_cast<float>(h)};
}

bool UiFonts::SolidTexel(const Texture* atlas, Vector2& uv) const {
    if (!atlas)
        return false;
    for (int i = 0; i < solidCount_; ++i) {
        if (solids_[static_cast<std::size_t>(i)].atlas == atlas) {
            uv = solids_[static_cast<std::size_t>(i)].uv;
            return true;
        }
    }
    return false;
}

}  // namespace engine::ui
