#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// The look of a sky as a shareable asset: a level keeps a day and a night material and copies one
// into its Sky at run time (Sky::SetMaterial), so changing the live sky never edits the asset.
struct SkyMaterial {
    std::string name;  // shown in messages and logs
    SkyMode mode = SkyMode::Gradient;
    Color topColor{0.24f, 0.45f, 0.80f, 1.0f};
    Color horizonColor{0.72f, 0.82f, 0.92f, 1.0f};
    Color bottomColor{0.36f, 0.34f, 0.30f, 1.0f};
    Color solidColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::shared_ptr<Texture> texture;  // Texture mode: the panorama
    Color tint = Color::white;
    float ambientIntensity = 0.4f;  // 0: only direct light

    // The material a Sky shows now (its name left empty).
    static SkyMaterial From(const Sky& sky);

    static void Describe(TypeBuilder<SkyMaterial>& type);
};

}  // namespace engine
