#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface mixes with what is behind it. Transparent uses the colour's alpha; Additive adds
// light (glows, sparkles).
TARNWICK_ENUM(BlendMode, int, Opaque, Transparent, Additive)

// The look of a surface: a colour times a texture, lit by the sun, the sky and point lights, plus
// emitted light that needs no lighting. Shared between renderers through std::shared_ptr, so one
// edit changes every object using it.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    // Multiplies the texture; alpha is opacity for Transparent materials.
    Color color = Color::white;
    // Null: plain colour.
    std::shared_ptr<Texture> mainTexture;
    // Texture repeats and shift in uv units (2, 2 repeats it twice each way).
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    // Light the surface gives off by itself, linear RGB (black: none). Not affected by shadows.
    Color emissionColor = Color::black;
    // 0 matte .. 1 mirror-like: the size and strength of the sun's highlight.
    float smoothness = 0.2f;
    BlendMode blendMode = BlendMode::Opaque;
    // Ignores lights and shadows: shows colour x texture (+ emission) as it is.
    bool unlit = false;
    // Draws both sides of each triangle (leaves, cloth, single planes seen from below).
    bool doubleSided = false;

    // A new opaque material of the given colour.
    static std::shared_ptr<Material> Create(const std::string& name, const Color& color,
                                            std::shared_ptr<Texture> texture = nullptr);
    // The material renderers without one draw with (light grey).
    static const std::shared_ptr<Material>& Default();

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Material>& type);
};

}  // namespace engine
