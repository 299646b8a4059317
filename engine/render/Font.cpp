#include "engine/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/DebugLog.h"

// libstb ships the implementation; only the declarations are needed here.
#include <stb_truetype.h>

namespace engine {

std::shared_ptr<Font> Font::Load(const std::string& ttfPath, float pixelHeight,
                                 std::string& error) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        error = ttfPath + ": cannot open font";
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = ttfPath + ": not a TrueType font";
        return nullptr;
    }
    constexpr int ATLAS = 1024;
    std::vector<unsigned char> alpha(ATLAS * ATLAS);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), ATLAS, ATLAS, 0, 1, nullptr)) {
        error = ttfPath + ": font packer failed";
        return nullptr;
    }
    // Latin-1 and the basic Cyrillic alphabet (Russian); the atlas has room for these at 64 px.
    constexpr int LATIN_FIRST = 32, LATIN_COUNT = 0xFF - 32 + 1;
    constexpr int CYRILLIC_FIRST = 0x400, CYRILLIC_COUNT = 0x60;
    std::vector<stbtt_packedchar> latin(LATIN_COUNT), cyrillic(CYRILLIC_COUNT),
        extra(EXTRA_CODEPOINTS.size());
    std::vector<int> extraCodepoints(EXTRA_CODEPOINTS.begin(), EXTRA_CODEPOINTS.end());
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = LATIN_FIRST;
    ranges[0].num_chars = LATIN_COUNT;
    ranges[0].chardata_for_range = latin.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = CYRILLIC_FIRST;
    ranges[1].num_chars = CYRILLIC_COUNT;
    ranges[1].chardata_for_range = cyrillic.data();
    ranges[2].font_size = pixelHeight;
    ranges[2].array_of_unicode_codepoints = extraCodepoints.data();
    ranges[2].num_chars = static_cast<int>(extraCodepoints.size());
    ranges[2].chardata_for_range = extra.data();
    const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 3);
    stbtt_PackEnd(&pack);
    if (!packed)
        DebugLog::Warning(ttfPath + ": some glyphs did not fit the font atlas");

    auto font = std::make_shared<Font>();
    font->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent_ = ascent * scale;
    font->lineHeight_ = (ascent - descent + gap) * scale;
    auto convert = [&info](const stbtt_packedchar& c, std::uint32_t cp, Glyph& g) {
        // A code point the font has no glyph for would show the font's empty box; it falls
        // back to '?' instead, like the code points that are not baked at all.
        g.present = stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 &&
                    (c.x1 > c.x0 || c.xadvance > 0.0f);
        g.u0 = c.x0 / static_cast<float>(ATLAS);
        g.v0 = 1.0f - c.y0 / static_cast<float>(ATLAS);
        g.u1 = c.x1 / static_cast<float>(ATLAS);
        g.v1 = 1.0f - c.y1 / static_cast<float>(ATLAS);
        g.x0 = c.xoff;
        g.y0 = c.yoff;
        g.x1 = c.xoff2;
        g.y1 = c.yoff2;
        g.advance = c.xadvance;
    };
    auto store = [&](const std::vector<stbtt_packedchar>& chars, int first) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const std::uint32_t cp =
                static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(i);
            if (cp >= MAX_CODEPOINT)
                break;
            convert(chars[i], cp, font->glyphs_[cp]);
        }
    };
    store(latin, LATIN_FIRST);
    store(cyrillic, CYRILLIC_FIRST);
    for (std::size_t i = 0; i < extra.size(); ++i)
        convert(extra[i], EXTRA_CODEPOINTS[i], font->extraGlyphs_[i]);

    Image image(ATLAS, ATLAS, Color32(255, 255, 255, 0));
    for (int i = 0; i < ATLAS * ATLAS; ++i)
        image.Bytes()[static_cast<std::size_t>(i) * 4 + 3] = alpha[static_cast<std::size_t>(i)];
    font->atlas_ = std::make_shared<Texture>(ttfPath + "#atlas", std::move(image));
    font->atlas_->wrapMode = TextureWrapMode::Clamp;
    font->atlas_->filterMode = FilterMode::Bilinear;
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        const char* env = std::getenv("TARNWICK_FONT");
        const std::string path =
            env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string error;
        std::shared_ptr<Font> f = Load(path, 64.0f, error);
        if (!f)
            DebugLog::Warning(error + "; 3D text will not be drawn");
        return f;
    }();
    return font;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
    if (codepoint < MAX_CODEPOINT) {
        if (glyphs_[codepoint].present)
            return glyphs_[codepoint];
    } else {
        const auto it =
            std::lower_bound(EXTRA_CODEPOINTS.begin(), EXTRA_CODEPOINTS.end(), codepoint);
        if (it != EXTRA_CODEPOINTS.end() && *it == codepoint) {
            const Glyph& g = extraGlyphs_[static_cast<std::size_t>(it - EXTRA_CODEPOINTS.begin())];
            if (g.present)
                return g;
        }
    }
    return glyphs_['?'];
}

std::uint32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace engine
