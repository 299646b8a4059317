#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

}  // namespace engine

namespace engine::ui {

// What happens to text wider than its rectangle.
enum class HorizontalWrapMode { Wrap, Overflow };
// What happens to lines below the rectangle's bottom.
enum class VerticalWrapMode { Truncate, Overflow };

// A text label in its rectangle: UTF-8 text (Latin and Cyrillic), a size in canvas units, a
// colour, one of nine alignments, word wrapping, and with supportRichText the tags <b>, <i>,
// <color=#rrggbb[aa]> or <color=name>, <size=N> and their closing tags. A tag that is not one of
// these (or is malformed) shows as written.
class Text final : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Null: the UI's default font (DejaVu Sans, baked near the drawn size).
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // Height of a line's letters in canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor) { lineSpacing_ = factor; }
    bool SupportRichText() const { return supportRichText_; }
    void SupportRichText(bool on) { supportRichText_ = on; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }

    // Width and height of the text laid out without a width limit, in canvas units.
    Vector2 PreferredSize() const;

    // Laid-out glyph, as Populate draws it (for tests): the code point, its baseline pen position
    // in the rectangle's local space, size, colour and face.
    struct PlacedGlyph {
        std::uint32_t codepoint = 0;
        Vector2 pen;
        float size = 0.0f;
        Color color;
        FontStyle style = FontStyle::Normal;
        int line = 0;
    };
    // Lays the text out in the current rectangle; the result stays valid until the next call.
    const std::vector<PlacedGlyph>& LayoutGlyphs() const;

    void Populate(UiDrawList& list) const override;

    static void Describe(TypeBuilder<Text>& type);

private:
    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    // Scratch of the last layout, reused (no allocation once warm).
    mutable std::vector<PlacedGlyph> glyphs_;
    struct LineInfo {
        int first = 0, end = 0;
        float width = 0.0f, ascent = 0.0f, height = 0.0f;
    };
    mutable std::vector<LineInfo> lines_;
    mutable std::vector<float> advances_;

    void Layout(float maxWidth, bool clip) const;
};

}  // namespace engine::ui
