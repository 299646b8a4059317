/*
 * Checks how a text component turns a string into placed glyphs: rich text tags, letters outside
 * ASCII, wrapping and alignment. Each test makes a label on the fixture's canvas and reads
 * LayoutGlyphs, whose entries carry code point, style, colour, size, line and pen position. Pen
 * positions are relative to the pivot in the middle of the rectangle, with y pointing up. Tests
 * that depend on real glyph widths are skipped when no default font is available.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"
#include "tests/ui/UiTestScene.h"

namespace engine::ui::test {
namespace {

class TextLayout : public UiScene {
protected:
    // Built by hand because Element() would add an Image as well. The layout runs before the
    // return, so the rectangle has its size when a test asks for glyphs.
    Text& Label(const char* text, Vector2 size = {200, 100}) {
        SceneObject& o = SceneObject::Create("Label");
        o.GetTransform().SetParent(&canvasObject->GetTransform(), false);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.SetSizeDelta(size);
        Text& t = o.AddComponent<Text>();
        t.SetText(text);
        t.SetFontSize(20);
        ui->Layout({1280, 720});
        return t;
    }
    static std::u32string Codepoints(const std::vector<Text::PlacedGlyph>& glyphs) {
        std::u32string s;
        for (const auto& g : glyphs) {
            // A glyph with a negative line has no place on any line and is left out.
            if (g.line >= 0)
                s.push_back(static_cast<char32_t>(g.codepoint));
        }
        return s;
    }
};

TEST_F(TextLayout, RichTextTagsStyleTheirRunAndUnknownTagsShowAsWritten) {
    Text& t = Label("a<b>b</b><i>c</i><color=#ff0000>d</color><size=40>e</size><u>f</u>");
    const auto& g = t.LayoutGlyphs();
    EXPECT_EQ(Codepoints(g),
              U"ab"
              U"cde<u>f</u>");
    // Tags that are understood leave no entry in the list, so the indexes follow the visible
    // letters: a, b, c, d, e, and then the < of the unknown tag at 5.
    EXPECT_EQ(g[0].style, FontStyle::Normal);
    EXPECT_EQ(g[1].style, FontStyle::Bold);
    EXPECT_EQ(g[2].style, FontStyle::Italic);
    EXPECT_EQ(g[3].color, Color(1, 0, 0, 1));
    EXPECT_EQ(g[4].size, 40.0f);
    // After the closing size tag the label's own size of 20 applies again.
    EXPECT_EQ(g[5].size, 20.0f);
    EXPECT_EQ(g[5].codepoint, U'<');
}

TEST_F(TextLayout, MalformedTagsAndRichTextOffShowLiterally) {
    // A value that cannot be used makes the tag plain text, and its closing tag then shows too.
    Text& t = Label("<color=nope>x</color> <size=-3>y");
    EXPECT_EQ(Codepoints(t.LayoutGlyphs()), U"<color=nope>x</color> <size=-3>y");
    Text& plain = Label("<b>z</b>");
    // Changed after the label was laid out: LayoutGlyphs has to follow the new setting without
    // another UI layout. The overflow and alignment changes further down rely on the same.
    plain.SupportRichText(false);
    EXPECT_EQ(Codepoints(plain.LayoutGlyphs()), U"<b>z</b>");
}

TEST_F(TextLayout, CyrillicLettersHaveTheirOwnGlyphs) {
    if (!Font::Default())
        GTEST_SKIP() << "no font installed";
    Text& t = Label("Пауза");
    const auto& g = t.LayoutGlyphs();
    // Five letters but ten bytes of UTF-8, so the count shows that whole characters are decoded.
    // It is fatal because the code below indexes the list.
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0].codepoint, 0x41Fu);
    const Font& font = *Font::Default();
    // Find returns a reference, so equal addresses would mean the very same glyph.
    EXPECT_NE(&font.Find(0x41F), &font.Find('?'));  // baked, not the fallback
    for (std::size_t i = 1; i < g.size(); ++i)
        EXPECT_GT(g[i].pen.x, g[i - 1].pen.x);  // every letter advances: none fell back to nothing
}

TEST_F(TextLayout, WordsWrapAtTheRectangleWidth) {
    if (!Font::Default())
        GTEST_SKIP() << "no font installed";
    Text& t = Label("один два три четыре пять", {90, 200});
    const auto& g = t.LayoutGlyphs();
    int lines = 0;
    for (const auto& glyph : g) {
        // Lines count from 0, so the highest index plus one is their number; a glyph with line -1
        // adds nothing.
        lines = std::max(lines, glyph.line + 1);
        if (glyph.line >= 0 && glyph.codepoint != ' ') {
            EXPECT_LE(glyph.pen.x, 45.0f);  // starts inside the 90-unit box (pivot in the middle)
        }
    }
    // Only a lower bound, since the exact number of lines depends on the font.
    EXPECT_GE(lines, 3);
    // Each line starts with a word, not with the space it broke at.
    for (std::size_t i = 1; i < g.size(); ++i) {
        if (g[i].line > g[i - 1].line && g[i].line >= 0) {
            EXPECT_NE(g[i].codepoint, U' ');
        }
    }
    t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    int overflowLines = 0;
    for (const auto& glyph : t.LayoutGlyphs())
        overflowLines = std::max(overflowLines, glyph.line + 1);
    EXPECT_EQ(overflowLines, 1);
}

TEST_F(TextLayout, NineAlignmentsPlaceTheBlockInTheRectangle) {
    if (!Font::Default())
        GTEST_SKIP() << "no font installed";
    Text& t = Label("Hi", {200, 100});
    const Vector2 size = t.PreferredSize();
    // Rules out an empty measurement, with which left, centre and right would not test the width
    // at all.
    ASSERT_GT(size.x, 5.0f);
    struct Case {
        TextAnchor anchor;
        float left;  // where the first pen sits
        int row;     // 0 top, 1 middle, 2 bottom
    };
    // The rectangle runs from -100 to 100. A block 18 wide, for example, would start at -100 on
    // the left, -9 in the centre and 82 on the right.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100, 0},           {TextAnchor::UpperCenter, -size.x / 2, 0},
        {TextAnchor::UpperRight, 100 - size.x, 0},  {TextAnchor::MiddleLeft, -100, 1},
        {TextAnchor::MiddleCenter, -size.x / 2, 1}, {TextAnchor::MiddleRight, 100 - size.x, 1},
        {TextAnchor::LowerLeft, -100, 2},           {TextAnchor::LowerCenter, -size.x / 2, 2},
        {TextAnchor::LowerRight, 100 - size.x, 2},
    };
    float baselines[3] = {};
    for (const Case& c : cases) {
        t.SetAlignment(c.anchor);
        const auto& g = t.LayoutGlyphs();
        EXPECT_NEAR(g[0].pen.x, c.left, 0.01f) << static_cast<int>(c.anchor);
        // The three anchors of a row write the same slot and the last one stays; only the rows are
        // compared.
        baselines[c.row] = g[0].pen.y;
    }
    EXPECT_GT(baselines[0], baselines[1]);
    EXPECT_GT(baselines[1], baselines[2]);
    EXPECT_LT(baselines[0], 50.0f);
    EXPECT_GT(baselines[2], -50.0f);
}

}  // namespace
}  // namespace engine::ui::test
