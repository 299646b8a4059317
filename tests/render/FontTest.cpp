// The 3D text font: which code points have their own glyph in the baked atlas, and which fall
// back to '?'. Runs on the installed DejaVu Sans.

#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace {

TEST(Font, TypographicPunctuationHasItsOwnGlyphsAndUnbakedCodePointsShowAQuestionMark) {
    const std::shared_ptr<Font>& font = Font::Default();
    ASSERT_TRUE(font) << "DejaVu Sans (fonts-dejavu-core) is not installed";
    const Font::Glyph* question = &font->Find('?');
    struct Case {
        std::uint32_t codepoint;
        bool own;  // its own glyph, not the '?' fallback
    };
    const Case cases[] = {
        {'A', true},      {0x0436, true},  // Cyrillic zhe
        {0x2014, true},                    // em dash, as in the Playground's sign
        {0x2013, true},   {0x00AB, true}, {0x201E, true},  {0x2026, true},
        {0x20BD, true},   {0x2116, true}, {0x2603, false},  // a snowman: not baked
        {0x0085, false},  // a C1 control code inside the Latin-1 range: no glyph in the font
        {0x1F600, false},
    };
    for (const Case& c : cases) {
        const Font::Glyph& g = font->Find(c.codepoint);
        EXPECT_EQ(&g != question, c.own) << std::hex << "U+" << c.codepoint;
        EXPECT_GT(g.advance, 0.0f) << std::hex << "U+" << c.codepoint;
    }
    // An em dash is a wide glyph, wider than a hyphen.
    EXPECT_GT(font->Find(0x2014).advance, 1.5f * font->Find('-').advance);
}

TEST(Font, DecodesUtf8IncludingThreeByteSequencesAndReplacesBrokenOnes) {
    const std::string_view text = "a\xE2\x80\x94\xD0\xB6\xE2\x80";  // a, em dash, zhe, cut off
    std::size_t i = 0;
    EXPECT_EQ(Font::NextCodepoint(text, i), 'a');
    EXPECT_EQ(Font::NextCodepoint(text, i), 0x2014u);
    EXPECT_EQ(Font::NextCodepoint(text, i), 0x0436u);
    EXPECT_EQ(Font::NextCodepoint(text, i), 0xFFFDu);
    EXPECT_EQ(i, text.size());
}

}  // namespace
}  // namespace engine
