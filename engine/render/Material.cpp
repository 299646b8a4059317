/*
 * Creates materials, supplies the shared fallback and registers the editable settings by name.
 */
#include "engine/render/Material.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// Sets only name, colour and texture; the other fields keep their defaults, such as opaque
// blending and smoothness 0.2.
std::shared_ptr<Material> Material::Create(const std::string& name, const Color& color,
                                           std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    // Built on the first call and then shared, so editing it changes every object that falls back
    // to it.
    static const std::shared_ptr<Material> fallback =
        Create("Default-Material", Color(0.8f, 0.8f, 0.8f, 1.0f));
    return fallback;
}

void Material::Describe(TypeBuilder<Material>& type) {
    type.Setting("color", &Material::color);
    type.Setting("mainTexture", &Material::mainTexture);
    type.Setting("mainTextureScale", &Material::mainTextureScale);
    type.Setting("mainTextureOffset", &Material::mainTextureOffset);
    type.Setting("emissionColor", &Material::emissionColor);
    type.Setting("smoothness", &Material::smoothness).Range(0, 1);
    type.Setting("blendMode", &Material::blendMode);
    type.Setting("unlit", &Material::unlit);
    type.Setting("doubleSided", &Material::doubleSided);
}

}  // namespace engine
