#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// A TrueType font baked into a texture atlas for Latin and Cyrillic text with the usual
// typographic punctuation (dashes, quotes, ellipsis) and currency signs (3D text in the world).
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
    // The glyph of a code point; '?' for code points that are not baked or that the font lacks.
    const Glyph& Find(std::uint32_t codepoint) const;
    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }

    // Decodes the next UTF-8 code point at `i` and advances it; invalid bytes give U+FFFD.
    static std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

    static constexpr std::uint32_t MAX_CODEPOINT = 0x500;  // Latin and Cyrillic blocks
    // Baked beyond MAX_CODEPOINT, ascending: dashes, quotes, daggers, bullet, ellipsis, per
    // mille, primes, angle quotes, euro, rouble, numero.
    static constexpr std::array<std::uint32_t, 38> EXTRA_CODEPOINTS = {
        0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2016, 0x2017, 0x2018, 0x2019,
        0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x201F, 0x2020, 0x2021, 0x2022, 0x2023,
        0x2024, 0x2025, 0x2026, 0x2027, 0x2030, 0x2031, 0x2032, 0x2033, 0x2034, 0x2035,
        0x2036, 0x2037, 0x2038, 0x2039, 0x203A, 0x20AC, 0x20BD, 0x2116};

private:
    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::array<Glyph, MAX_CODEPOINT> glyphs_{};
    std::array<Glyph, EXTRA_CODEPOINTS.size()> extraGlyphs_{};
    std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
