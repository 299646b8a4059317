/*
 * Registers the tints, multiplier and fade time of a ColorBlock as named settings, and defines the
 * shared default block.
 */
#include "engine/ui/ColorBlock.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine::ui {

// Empty braces keep the member initialisers, so this compares equal to a newly made ColorBlock.
const ColorBlock ColorBlock::defaultColorBlock{};

void ColorBlock::Describe(TypeBuilder<ColorBlock>& type) {
    type.Setting("normalColor", &ColorBlock::normalColor);
    type.Setting("highlightedColor", &ColorBlock::highlightedColor);
    type.Setting("pressedColor", &ColorBlock::pressedColor);
    type.Setting("selectedColor", &ColorBlock::selectedColor);
    type.Setting("disabledColor", &ColorBlock::disabledColor);
    type.Setting("colorMultiplier", &ColorBlock::colorMultiplier).Range(1, 5);
    type.Setting("fadeDuration", &ColorBlock::fadeDuration).Unit("s").Range(0, 60);
}

}  // namespace engine::ui
