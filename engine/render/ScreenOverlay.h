#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture over the whole screen, drawn after the scene and its screen effects and blended by
// the colour's alpha (fades, damage flashes, full-screen adverts). Overlays with a higher
// sortingOrder are drawn on top.
class ScreenOverlay : public Component {
public:
    // Alpha 0: invisible. The texture (if any) is multiplied by it.
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<Texture> texture;
    int sortingOrder = 0;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<ScreenOverlay>& type);
};

}  // namespace engine
