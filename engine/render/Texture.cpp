#include "engine/render/Texture.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)), image_(std::move(image)) {}

Texture::~Texture() {
    ReleaseGpuHandle(gpu_, true);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>("White", Image(1, 1, Color32(255, 255, 255, 255)));
    return white;
}

void Texture::Describe(TypeBuilder<Texture>& type) {
    type.Setting("filterMode", &Texture::filterMode);
    type.Setting("wrapMode", &Texture::wrapMode);
}

}  // namespace engine
