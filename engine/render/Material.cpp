#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(const std::string& name, const Color& color,
                                           std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> fallback =
        Create("Default-Material", Color(0.8f, 0.8f, 0.8f, 1.0f));
    return fallback;
}

}  // namespace engine
