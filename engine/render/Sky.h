#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct SkyMaterial;

// What the sky behind everything looks like. Gradient blends bottom -> horizon -> top by the view
// direction's height; SolidColor fills with one colour; Texture shows a panorama (the sky's
// material), falling back to the gradient while it has none.
TARNWICK_ENUM(SkyMode, int, Gradient, SolidColor, Texture)

// The scene's sky and ambient light. The renderer uses the first enabled Sky in the loaded
// scenes (none: a default daylight gradient), so a level switches sky at run time by changing
// these fields or enabling another Sky.
class Sky : public Component {
public:
    SkyMode mode = SkyMode::Gradient;
    Color topColor{0.24f, 0.45f, 0.80f, 1.0f};
    Color horizonColor{0.72f, 0.82f, 0.92f, 1.0f};
    Color bottomColor{0.36f, 0.34f, 0.30f, 1.0f};
    // SolidColor mode.
    Color solidColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Texture mode: an equirectangular panorama, u = compass direction (0 and 1 at -Z, 0.5 at
    // +Z, +X at 0.75), v = height (top row straight up, bottom row straight down), multiplied by
    // `tint`. Ambient light and fog still take the gradient colours: set them to match.
    std::shared_ptr<Texture> texture;
    Color tint = Color::white;
    // Ambient light comes from the sky colours (up from the top, sideways from the horizon, down
    // from the bottom), scaled by this. 0: only direct light.
    float ambientIntensity = 0.4f;
    // Draws the sun disc of the shadow-casting directional light.
    bool showSun = true;
    // Distance fog: objects fade into the horizon colour between fogStart and fogEnd metres.
    bool fog = true;
    float fogStart = 80.0f;
    float fogEnd = 400.0f;

    // Copies the material's look into this sky (mode, colours, panorama, tint, ambient); fog and
    // the sun disc stay as they are. Defined with SkyMaterial.
    void SetMaterial(const SkyMaterial& material);

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Sky>& type);
};

}  // namespace engine
