#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GpuHandle.h"
#include "engine/render/Image.h"

namespace engine {

TARNWICK_ENUM(FilterMode, int, Point, Bilinear, Trilinear)
TARNWICK_ENUM(TextureWrapMode, int, Repeat, Clamp)

// A 2D RGBA8 texture: an Image plus how it is sampled. Texture coordinate v = 0 is the image's
// bottom row and v = 1 its top row. Shared between materials through
// std::shared_ptr; edits to the pixels reach the GPU after Apply().
class Texture {
public:
    Texture(std::string name, Image image);
    // A texture whose pixels are made the first time they are read (drawn or edited): costly
    // procedural images that a headless run never looks at. `make` must give a `width` x
    // `height` image; it runs at most once.
    Texture(std::string name, int width, int height, std::function<Image()> make);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return make_ ? width_ : image_.Width(); }
    int Height() const { return make_ ? height_ : image_.Height(); }
    const Image& GetImage() const {
        MakePixels();
        return image_;
    }
    // Writable pixels; call Apply() when done so that the GPU copy is refreshed.
    Image& EditImage() {
        MakePixels();
        return image_;
    }
    void Apply() { ++version_; }

    FilterMode filterMode = FilterMode::Trilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    std::uint32_t Version() const { return version_; }
    GpuHandle& Gpu() const { return gpu_; }

    // A 1 x 1 white texture (materials without a texture sample it).
    static const std::shared_ptr<Texture>& White();

private:
    void MakePixels() const;

    std::string name_;
    // Mutable for pixels made on first read.
    mutable Image image_;
    mutable std::function<Image()> make_;
    int width_ = 0, height_ = 0;  // of the image `make_` will give
    std::uint32_t version_ = 1;
    mutable GpuHandle gpu_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Texture>& type);
};

}  // namespace engine
