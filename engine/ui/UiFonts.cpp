/*
 * Finds a baked font for a style and pixel size, loading each face and size when first asked for.
 * Get picks a size bucket, loads through FacePath into the shared table and lets a missing styled
 * face share the regular one.
 */
#include "engine/ui/UiFonts.h"

#include <cstdlib>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/render/Font.h"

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
    // Sizes above the largest bucket keep this last one and are scaled up.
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
        // Marked before loading, so a missing file is tried once and not again at every call.
        tried_[face][bucket] = true;
        std::string error;
        slot = Font::Load(FacePath(style), SIZES[bucket], error);
        if (!slot && style != FontStyle::Normal) {
            // A missing face falls back to the regular one.
            float ignored = 1.0f;
            // SIZES[bucket] selects the same bucket again, so the regular font lands in
            // fonts_[0][bucket], from where it is shared.
            const Font* regular = Get(FontStyle::Normal, SIZES[bucket], ignored);
            if (regular)
                slot = fonts_[0][bucket];
        } else if (!slot) {
            DebugLog::Warning(error + "; UI text will not be drawn");
        }
    }
    if (!slot)
        return nullptr;
    // A request for 18 pixels takes the 20 bucket; with a PixelHeight of 20 the scale is 0.9. On a
    // null return the scale is left as it was.
    scale = pixelSize / slot->PixelHeight();
    return slot.get();
}

}  // namespace engine::ui
