/*
 * Registers the fields of two screen effects, and of the profile that holds them, under string
 * names paired with member pointers.
 */
#include "engine/render/PostProcessProfile.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void VignetteSettings::Describe(TypeBuilder<VignetteSettings>& type) {
    type.Setting("enabled", &VignetteSettings::enabled);
    type.Setting("intensity", &VignetteSettings::intensity);
    type.Setting("smoothness", &VignetteSettings::smoothness);
    type.Setting("roundness", &VignetteSettings::roundness);
    type.Setting("color", &VignetteSettings::color);
    type.Setting("center", &VignetteSettings::center);
}

void ChromaticAberrationSettings::Describe(TypeBuilder<ChromaticAberrationSettings>& type) {
    type.Setting("enabled", &ChromaticAberrationSettings::enabled);
    type.Setting("intensity", &ChromaticAberrationSettings::intensity);
    type.Setting("spectralLut", &ChromaticAberrationSettings::spectralLut);
}

// Registers each effect as one whole record; the fields inside are listed by that record's own
// Describe above. A new effect therefore needs both its own Describe and a line here.
void PostProcessProfile::Describe(TypeBuilder<PostProcessProfile>& type) {
    type.Setting("vignette", &PostProcessProfile::vignette);
    type.Setting("chromaticAberration", &PostProcessProfile::chromaticAberration);
}

}  // namespace engine
