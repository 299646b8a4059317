#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// Darkens the screen towards its edges.
struct VignetteSettings {
    bool enabled = true;
    // 0: no effect .. 1: only a small clear spot in the middle. Values are clamped to [0, 1].
    float intensity = 0.0f;
    // 0.01 hard edge .. 1 soft fall-off.
    float smoothness = 0.2f;
    // 0: oval following the screen's shape .. 1: perfectly round.
    float roundness = 1.0f;
    Color color = Color::black;
    // Centre of the clear spot in viewport units.
    Vector2 center{0.5f, 0.5f};
    friend bool operator==(const VignetteSettings&, const VignetteSettings&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<VignetteSettings>& type);
};

// Splits colours apart towards the screen's edges, as a cheap lens would.
struct ChromaticAberrationSettings {
    bool enabled = true;
    // 0: none .. 1: strong fringes. Values are clamped to [0, 1].
    float intensity = 0.0f;
    // Colours the fringes from left (inner) to right (outer); null: red, green, blue.
    std::shared_ptr<Texture> spectralLut;
    friend bool operator==(const ChromaticAberrationSettings&,
                           const ChromaticAberrationSettings&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<ChromaticAberrationSettings>& type);
};

// A set of screen effects applied after the scene is drawn. An asset shared through
// std::shared_ptr: the game reads and writes the settings records while it runs and the next frame
// shows them. A PostProcessVolume puts a profile in effect.
class PostProcessProfile {
public:
    PostProcessProfile() = default;
    explicit PostProcessProfile(std::string name) : name(std::move(name)) {}

    std::string name;
    VignetteSettings vignette;
    ChromaticAberrationSettings chromaticAberration;

    // True when any effect would change the picture.
    bool AnyActive() const {
        return (vignette.enabled && vignette.intensity > 0.0f) ||
               (chromaticAberration.enabled && chromaticAberration.intensity > 0.0f);
    }

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<PostProcessProfile>& type);
};

}  // namespace engine
