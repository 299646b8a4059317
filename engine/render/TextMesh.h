#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Which point of the text block sits at the object's position.
TARNWICK_ENUM(TextAnchor, int, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
              MiddleRight, LowerLeft, LowerCenter, LowerRight)
TARNWICK_ENUM(TextAlignment, int, Left, Center, Right)

// Text drawn in the world in the object's XY plane, readable from a camera looking down the
// object's +Z (floating numbers, signs). UTF-8; Latin and Cyrillic letters. '\n' breaks lines.
class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white;
    // Height of a line in metres = characterSize * fontSize / 10 (fontSize 0 counts as 13).
    float characterSize = 1.0f;
    int fontSize = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    // Turns the text to face the main camera every frame (floating labels).
    bool faceCamera = false;
    // The largest share of the screen's height one line may cover (0..1); a camera that comes
    // close sees the text shrink to it instead of growing across the screen. 0: no limit.
    float maxScreenHeight = 0.0f;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }

    // Line height in metres.
    float LineHeight() const { return characterSize * (fontSize > 0 ? fontSize : 13) * 0.1f; }

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<TextMesh>& type);
};

}  // namespace engine
