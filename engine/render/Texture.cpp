/*
 * Builds textures either from a ready image or from a function run on the first pixel read;
 * whether make_ is set tells the two states apart, and MakePixels ends the second.
 */
#include "engine/render/Texture.h"

#include <cassert>
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)), image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height, std::function<Image()> make)
    : name_(std::move(name)), make_(std::move(make)), width_(width), height_(height) {
    assert(make_ && width > 0 && height > 0);
}

void Texture::MakePixels() const {
    if (!make_)
        return;
    // A moved-from std::function has an unspecified state, so make_ is emptied explicitly; the
    // test above and Width() and Height() rely on it.
    auto make = std::move(make_);
    make_ = nullptr;
    image_ = make();
    assert(image_.Width() == width_ && image_.Height() == height_);
}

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
