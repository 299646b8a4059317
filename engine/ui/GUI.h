#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// How DrawTexture fits a picture into its rectangle.
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// The immediate-mode GUI, called from OnGUI hooks. Positions are screen pixels with the origin at
// the top-left corner and y growing downwards. Controls are drawn after the scene, in order of
// depth: lower depth is drawn on top; equal depth keeps call order. Calls outside the GUI pass
// are ignored (and Button returns false).
class GUI {
public:
    // Depth, tint and font size apply to the controls made after setting them; all three are
    // reset at the start of every GUI pass.
    // Depth of the controls made from now on.
    static int Depth();
    static void SetDepth(int depth);
    // Tint of everything drawn from now on (textures, backgrounds, text); white by default.
    static Color GetColor();
    static void SetColor(const Color& color);
    // Text size in points (scaled by the display's DPI); 16 by default.
    static float FontSize();
    static void SetFontSize(float points);

    static void Label(const Rect& position, std::string_view text);
    // A dark panel with optional centred text.
    static void Box(const Rect& position, std::string_view text = {});
    // True on the frame the mouse button is released over it after being pressed over it.
    static bool Button(const Rect& position, std::string_view text);
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill);

    // Whether the GUI pass is running now.
    static bool InGuiPass();
};

}  // namespace engine
