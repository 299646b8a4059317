#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// A TrueType font baked into a texture atlas for Latin and Cyrillic text (3D text in the world).
// Glyph metrics are in atlas pixels at the baked size; TextMesh scales them to metres.
class Font {
public:
    struct Glyph {
        bool present = false;
        // Atlas rectangle in uv (0..1, v = 1 at the atlas image's top row, as textures sample).
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // Quad corners relative to the pen on the baseline, pixels, y down.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
    };

    // Bakes `ttfPath` at `pixelHeight`. Null with `error` set when the file is missing or not a
    // font.
    static std::shared_ptr<Font> Load(const std::string& ttfPath, float pixelHeight,
                                      std::string& error);
    // DejaVu Sans (TARNWICK_FONT overrides the path); null, with one warning logged, when the
    // font is not installed.
    static const std::shared_ptr<Font>& Default();

    float PixelHeight() const { return pixelHeight_; }
    float Ascent() const { return ascent_; }
    float LineGap() const { return lineHeight_; }
    // The glyph of a code point; '?' for code points that are not baked.
    const Glyph& Find(std::uint32_t codepoint) const;
    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }

    // Decodes the next UTF-8 code point at `i` and advances it; invalid bytes give U+FFFD.
    static std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

    static constexpr std::uint32_t MAX_CODEPOINT = 0x500;  // Latin and Cyrillic blocks

private:
    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::array<Glyph, MAX_CODEPOINT> glyphs_{};
    std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
