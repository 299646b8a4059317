/*
 * Turns a label's string into positioned glyphs and draws them as textured quads. Layout does the
 * work in three passes: it strips tags into per-glyph styles, breaks the glyphs into lines, then
 * places the lines in the rectangle. LayoutGlyphs and Populate use it with the rectangle's width,
 * PreferredSize without a limit. All of them write the same mutable scratch vectors, so a result
 * lasts only until the next layout of that label. Glyphs that must not be drawn stay in the list
 * with line -1.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFonts.h"

namespace engine::ui {

namespace {

// Slot 0 holds the label's own value, so seven tags of a kind can be open at once; an eighth shows
// as written.
constexpr int STACK = 8;              // nesting depth of colour and size tags
constexpr float MEASURE_SIZE = 64;    // the baked size advances are measured with
constexpr float ITALIC_SLANT = 0.2f;  // shear of a synthesised italic (fonts without the face)

// Takes #rrggbb or #rrggbbaa, with alpha 255 when it is left out. "#ff8000" reads as 255, 128, 0
// and gives about (1, 0.502, 0, 1). On failure the output is left alone.
bool ParseHex(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9))
        return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned byte = 0;
        const auto [p, ec] = std::from_chars(s.data() + 1 + i, s.data() + 3 + i, byte, 16);
        // Both digits must be consumed; otherwise a pair such as "f?" would pass as a single
        // digit.
        if (ec != std::errc() || p != s.data() + 3 + i)
            return false;
        v[i / 2] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Accepts the value with or without double quotes. Names must match exactly, in lower case.
bool ParseColor(std::string_view s, Color& out) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    if (ParseHex(s, out))
        return true;
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named NAMES[] = {
        {"white", Color::white},
        {"black", Color::black},
        {"red", Color::red},
        {"green", Color::green},
        {"blue", Color::blue},
        {"yellow", Color::yellow},
        {"cyan", Color::cyan},
        {"magenta", Color::magenta},
        {"grey", Color::grey},
        {"gray", Color::gray},
        {"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
    };
    for (const Named& n : NAMES) {
        if (n.name == s) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Cyrillic and Latin letters only need the one baked font; everything else falls back to '?'.
const Font* MeasureFont(const std::shared_ptr<Font>& own, FontStyle style, float& unitScale) {
    // The scale is one over the baked pixel height, so a font measure times the scale times the
    // text size is in canvas units. A label's own font serves every style. When no font is found
    // the scale stays as the caller set it.
    if (own) {
        unitScale = 1.0f / own->PixelHeight();
        return own.get();
    }
    float scale = 1.0f;
    // Measuring with one fixed size, whatever the screen scale, keeps the line breaks the same on
    // every display.
    const Font* f = UiFonts::Default().Get(style, MEASURE_SIZE, scale);
    if (f)
        unitScale = 1.0f / f->PixelHeight();
    return f;
}

}  // namespace

Text::Text() {
    // The usual dark grey of labels.
    SetColor({0.196f, 0.196f, 0.196f, 1.0f});
}

// Fills glyphs_, advances_ and lines_ afresh. The first two run in parallel, one entry per
// character left after the tags are removed, and lines refer to them by index, so anything pushed
// to one must be pushed to the other.
void Text::Layout(float maxWidth, bool clip) const {
    glyphs_.clear();
    lines_.clear();
    advances_.clear();
    const std::string_view s = text_;

    // 1. Characters with their style, tags taken out.
    int bold = 0, italic = 0;
    Color colors[STACK];
    float sizes[STACK];
    int colorDepth = 0, sizeDepth = 0;
    colors[0] = GetColor();
    sizes[0] = static_cast<float>(std::max(fontSize_, 1));
    const bool baseBold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    const bool baseItalic =
        fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    // Used when there is no font, so lines still get a height. The plain face sets both factors
    // for the whole label, whatever styles a line mixes.
    float lineFactor = 1.17f, ascentFactor = 0.93f;
    {
        float unit = 1.0f;
        if (const Font* f = MeasureFont(font_, FontStyle::Normal, unit)) {
            lineFactor = f->LineGap() * unit;
            ascentFactor = f->Ascent() * unit;
        }
    }
    std::size_t i = 0;
    while (i < s.size()) {
        if (supportRichText_ && s[i] == '<') {
            const std::size_t close = s.find('>', i + 1);
            // The limit on tag length keeps a lone '<' in ordinary text from pairing with some
            // distant '>'.
            if (close != std::string_view::npos && close - i <= 40) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                bool known = true;
                // Bold and italic are counters, so tags may nest or overlap: after two <b> and one
                // </b> the text is still bold. A closing tag with nothing open fails its test and
                // ends up shown as text.
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    --bold;
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i" && italic > 0) {
                    --italic;
                } else if (tag.starts_with("color=") && colorDepth + 1 < STACK) {
                    Color c;
                    // The depth moves only after a successful parse, so a bad colour neither
                    // changes the stack nor disappears from the text.
                    known = ParseColor(tag.substr(6), c);
                    if (known)
                        colors[++colorDepth] = c;
                } else if (tag == "/color" && colorDepth > 0) {
                    --colorDepth;
                } else if (tag.starts_with("size=") && sizeDepth + 1 < STACK) {
                    int value = 0;
                    const std::string_view num = tag.substr(5);
                    const auto [p, ec] =
                        std::from_chars(num.data(), num.data() + num.size(), value);
                    // The number must fill the whole value, so "12px" is refused, as are zero,
                    // negatives and sizes above 1000.
                    known = ec == std::errc() && p == num.data() + num.size() && value > 0 &&
                            value <= 1000;
                    if (known)
                        sizes[++sizeDepth] = static_cast<float>(value);
                } else if (tag == "/size" && sizeDepth > 0) {
                    --sizeDepth;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also moves i past the character read, which is what carries the loop forward for
        // anything but a tag.
        const std::uint32_t cp = Font::NextCodepoint(s, i);
        PlacedGlyph g;
        g.codepoint = cp;
        g.size = sizes[sizeDepth];
        g.color = colors[colorDepth];
        const bool b = baseBold || bold > 0, it = baseItalic || italic > 0;
        g.style = b && it ? FontStyle::BoldAndItalic
                  : b     ? FontStyle::Bold
                  : it    ? FontStyle::Italic
                          : FontStyle::Normal;
        float advance = 0.0f;
        // A newline takes no width but keeps its entry, because the line pass looks for it there.
        if (cp != '\n') {
            float unit = 1.0f;
            // An advance of 32 in a font baked at 64 pixels, drawn at size 14, gives 32 / 64 * 14
            // = 7 units.
            if (const Font* f = MeasureFont(font_, g.style, unit))
                advance = f->Find(cp).advance * unit * g.size;
        }
        glyphs_.push_back(g);
        advances_.push_back(advance);
    }

    // 2. Lines: greedy word wrap at spaces; a word longer than the width breaks where it must.
    const int n = static_cast<int>(glyphs_.size());
    int start = 0;
    // Running up to and including n gives empty text one line, and gives text ending in a newline
    // an empty last line: for "a\n" the second line starts at 2, which equals n.
    while (start <= n) {
        LineInfo line;
        line.first = start;
        float x = 0.0f;
        int lastSpace = -1;
        int k = start;
        int next = n + 1;
        for (; k < n; ++k) {
            const std::uint32_t cp = glyphs_[static_cast<std::size_t>(k)].codepoint;
            if (cp == '\n') {
                next = k + 1;
                break;
            }
            const float adv = advances_[static_cast<std::size_t>(k)];
            // A space never causes a wrap itself, so spaces may hang over the edge.
            if (cp == ' ') {
                lastSpace = k;
            } else if (x + adv > maxWidth + 0.001f && k > start) {
                if (lastSpace >= start) {
                    k = lastSpace;
                    next = lastSpace + 1;
                } else {
                    next = k;
                }
                break;
            }
            x += adv;
        }
        line.end = k;
        if (k == n)
            next = n + 1;
        // Width without trailing spaces; height from the largest letters on the line.
        float width = 0.0f, run = 0.0f, biggest = 0.0f;
        for (int j = line.first; j < line.end; ++j) {
            const PlacedGlyph& g = glyphs_[static_cast<std::size_t>(j)];
            run += advances_[static_cast<std::size_t>(j)];
            if (g.codepoint != ' ')
                width = run;
            biggest = std::max(biggest, g.size);
        }
        // An empty line has no letters to measure, so it takes the label's own size and blank
        // lines keep their height.
        if (biggest <= 0.0f)
            biggest = static_cast<float>(std::max(fontSize_, 1));
        line.width = width;
        line.ascent = biggest * ascentFactor;
        // Line spacing stretches the step to the next line but not the ascent, so the first
        // baseline stays put.
        line.height = biggest * lineFactor * lineSpacing_;
        lines_.push_back(line);
        start = next;
        if (next > n)
            break;
    }

    // 3. Placement in the rectangle.
    const RectTransform* rt = Rect();
    const engine::Rect r = rt ? rt->GetRect() : engine::Rect();
    float total = 0.0f;
    for (const LineInfo& l : lines_)
        total += l.height;
    const int a = static_cast<int>(alignment_);
    // Relies on the alignment values running row by row, three to a row: 5 gives row 1, column 2,
    // which is the middle right.
    const int row = a / 3, col = a % 3;
    // Y grows upwards and lines are placed from the top down. For the middle row, a rectangle from
    // 0 to 100 with 40 units of text starts at (100 + 40) / 2 = 70 and ends at 30.
    float top = row == 0 ? r.YMax() : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    const bool truncate = clip && verticalOverflow_ == VerticalWrapMode::Truncate;
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        LineInfo& l = lines_[li];
        const float bottom = top - l.height;
        // Half a unit of slack absorbs rounding. In a rectangle 40 high with lines of 16, the tops
        // are at 40, 24 and 8; the third would end at -8, so it and everything after it is
        // dropped.
        if (truncate && bottom < r.y - 0.5f && top <= r.YMax() + 0.5f && li > 0) {
            // Lines that do not fit are dropped (the first one always shows).
            for (int j = l.first; j < n; ++j)
                glyphs_[static_cast<std::size_t>(j)].line = -1;
            break;
        }
        const float baseline = top - l.ascent;
        // The width leaves out trailing spaces, so centred and right-aligned lines go by their
        // visible letters.
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - l.width) * 0.5f : r.XMax() - l.width;
        for (int j = l.first; j < l.end; ++j) {
            PlacedGlyph& g = glyphs_[static_cast<std::size_t>(j)];
            g.pen = {x, baseline};
            g.line = static_cast<int>(li);
            x += advances_[static_cast<std::size_t>(j)];
        }
        // Separators ending a line (the space a wrap broke at, a newline) are not drawn.
        const int stop = li + 1 < lines_.size() ? lines_[li + 1].first : n;
        for (int j = l.end; j < stop; ++j)
            glyphs_[static_cast<std::size_t>(j)].line = -1;
        top = bottom;
    }
}

const std::vector<Text::PlacedGlyph>& Text::LayoutGlyphs() const {
    const RectTransform* rt = Rect();
    // With overflow allowed, or no rectangle to wrap in, the limit is infinite and only newlines
    // break lines.
    const float width = horizontalOverflow_ == HorizontalWrapMode::Wrap && rt
                            ? rt->GetRect().width
                            : std::numeric_limits<float>::infinity();
    Layout(width, true);
    return glyphs_;
}

Vector2 Text::PreferredSize() const {
    // Overwrites the same scratch as LayoutGlyphs, so a glyph list obtained earlier no longer
    // describes the wrapped layout after this call.
    Layout(std::numeric_limits<float>::infinity(), false);
    float width = 0.0f, height = 0.0f;
    for (const LineInfo& l : lines_) {
        width = std::max(width, l.width);
        height += l.height;
    }
    return {width, height};
}

void Text::Populate(UiDrawList& list) const {
    if (text_.empty())
        return;
    const std::vector<PlacedGlyph>& glyphs = LayoutGlyphs();
    const Color tint = TintColor();
    for (const PlacedGlyph& g : glyphs) {
        if (g.line < 0 || g.codepoint == ' ' || g.codepoint == '\n')
            continue;
        // The default font is requested at the size in screen pixels: size 14 at 2 pixels per unit
        // asks for 28.
        const float pixels = g.size * list.PixelsPerUnit();
        float scale = 1.0f;
        const Font* font = nullptr;
        bool slant = false;
        // An own font has just one face, so italics are made by slanting its quads. The default
        // font is asked for the style itself.
        if (font_) {
            font = font_.get();
            slant = g.style == FontStyle::Italic || g.style == FontStyle::BoldAndItalic;
        } else {
            font = UiFonts::Default().Get(g.style, pixels, scale);
        }
        if (!font || !font->Atlas())
            continue;
        const Font::Glyph& glyph = font->Find(g.codepoint);
        // A glyph with no width has nothing to draw.
        if (glyph.x1 <= glyph.x0)
            continue;
        // Scaled by the real baked height of the font received, which need not equal the size
        // asked for, so the quads match the measured advances.
        const float s = g.size / font->PixelHeight();
        const Color c{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b,
                      g.color.a * tint.a};
        if (c.a <= 0.0f)
            continue;
        const float x0 = g.pen.x + glyph.x0 * s, x1 = g.pen.x + glyph.x1 * s;
        // Glyph boxes count y downwards from the baseline while the rectangle counts upwards,
        // hence the subtraction and the swap of y0 and y1. The v coordinates are swapped to match,
        // or letters would be upside down.
        const float y0 = g.pen.y - glyph.y1 * s, y1 = g.pen.y - glyph.y0 * s;
        const Vector2 uvMin{glyph.u0, glyph.v1}, uvMax{glyph.u1, glyph.v0};
        const Texture* atlas = font->Atlas().get();
        if (slant) {
            // The shift grows with the height above the baseline: 10 units up moves 2 to the
            // right, and parts below it move left. Points on the baseline stay, so the slant does
            // not disturb the spacing.
            const float k0 = (y0 - g.pen.y) * ITALIC_SLANT, k1 = (y1 - g.pen.y) * ITALIC_SLANT;
            const Vector2 q[4] = {{x0 + k0, y0}, {x1 + k0, y0}, {x1 + k1, y1}, {x0 + k1, y1}};
            list.AddQuad(q, uvMin, uvMax, c, atlas);
        } else {
            list.AddQuad({x0, y0}, {x1, y1}, uvMin, uvMax, c, atlas);
        }
    }
}

void Text::Describe(TypeBuilder<Text>& type) {
    type.Setting("text", &Text::text_);
    type.Setting("font", &Text::font_);
    // SetFontSize does not apply this range, which is why Layout raises the size to at least 1
    // itself.
    type.Setting("fontSize", &Text::fontSize_).Range(1, 1000);
    type.Setting("fontStyle", &Text::fontStyle_);
    type.Setting("alignment", &Text::alignment_);
    type.Setting("lineSpacing", &Text::lineSpacing_);
    type.Setting("supportRichText", &Text::supportRichText_);
    type.Setting("horizontalOverflow", &Text::horizontalOverflow_);
    type.Setting("verticalOverflow", &Text::verticalOverflow_);
}

}  // namespace engine::ui
