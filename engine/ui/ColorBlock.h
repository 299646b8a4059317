#pragma once

#include "engine/math/Color.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// The tints a Selectable puts on its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    // Multiplies every tint (1..5).
    float colorMultiplier = 1.0f;
    // Seconds a change of tint takes (unscaled time, so that menus of a paused game fade too).
    float fadeDuration = 0.1f;

    static const ColorBlock defaultColorBlock;

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
    static void Describe(TypeBuilder<ColorBlock>& type);
};

}  // namespace engine::ui
