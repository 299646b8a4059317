/*
 * Copies a sky's look between the live Sky component and the SkyMaterial asset, in both
 * directions. From and SetMaterial handle the same eight fields, so a new look field has to be
 * added to both, and to Describe, or it is lost in the copy.
 */
#include "engine/render/SkyMaterial.h"

namespace engine {

SkyMaterial SkyMaterial::From(const Sky& sky) {
    SkyMaterial m;
    m.mode = sky.mode;
    m.topColor = sky.topColor;
    m.horizonColor = sky.horizonColor;
    m.bottomColor = sky.bottomColor;
    m.solidColor = sky.solidColor;
    // Only the shared pointer is copied: material and sky then refer to the same Texture object.
    m.texture = sky.texture;
    m.tint = sky.tint;
    m.ambientIntensity = sky.ambientIntensity;
    return m;
}

void Sky::SetMaterial(const SkyMaterial& material) {
    mode = material.mode;
    topColor = material.topColor;
    horizonColor = material.horizonColor;
    bottomColor = material.bottomColor;
    solidColor = material.solidColor;
    texture = material.texture;
    tint = material.tint;
    ambientIntensity = material.ambientIntensity;
}

void SkyMaterial::Describe(TypeBuilder<SkyMaterial>& type) {
    type.Setting("name", &SkyMaterial::name);
    type.Setting("mode", &SkyMaterial::mode);
    type.Setting("topColor", &SkyMaterial::topColor);
    type.Setting("horizonColor", &SkyMaterial::horizonColor);
    type.Setting("bottomColor", &SkyMaterial::bottomColor);
    type.Setting("solidColor", &SkyMaterial::solidColor);
    type.Setting("texture", &SkyMaterial::texture);
    type.Setting("tint", &SkyMaterial::tint);
    type.Setting("ambientIntensity", &SkyMaterial::ambientIntensity).Range(0.0, 100.0);
}

}  // namespace engine
