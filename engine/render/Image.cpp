/*
 * Keeps a block of RGBA bytes whose length matches width x height x 4, and moves it to and from
 * PNG files with libpng. Reset and LoadPng set the sizes and the bytes together; pixel access,
 * flipping and saving all compute offsets from the sizes, so code that edits the raw bytes must
 * not change their count. Saving uses libpng's row-by-row interface with longjmp errors, loading
 * its simplified interface with return codes.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

Image::Image(int width, int height, Color32 fill) {
    Reset(width, height, fill);
}

void Image::Reset(int width, int height, Color32 fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Widened before multiplying, so that large sizes do not overflow int.
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u);
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

Color32 Image::GetPixel(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    // Row offset plus column, four bytes each: in a 4-pixel-wide image, (1, 2) starts at byte (2 x
    // 4 + 1) x 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4u;
    return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4u;
    bytes_[i] = c.r;
    bytes_[i + 1] = c.g;
    bytes_[i + 2] = c.b;
    bytes_[i + 3] = c.a;
}

void Image::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4u;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With 5 rows it swaps 0 with 4 and 1 with 3; the middle
    // row stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = bytes_.data() + row * y;
        std::uint8_t* b = bytes_.data() + row * (height_ - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

namespace {
// Lets a unique_ptr own the FILE, so each return in SavePng closes it.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
}  // namespace

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = path + ": cannot write an empty image";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": cannot open for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Covers both failures: png may be null, or png may exist without its info struct.
        png_destroy_write_struct(&png, &info);
        error = path + ": out of memory for the PNG writer";
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor is created past this point.
    if (setjmp(png_jmpbuf(png))) {
        // Reached by a jump from a libpng call below. The pointers were set before setjmp and are
        // not changed after it, so their values are still valid here.
        png_destroy_write_struct(&png, &info);
        error = path + ": write failed (disk full?)";
        return false;
    }
    png_init_io(png, file.get());
    // Screenshots are big and written while the game runs: fast compression is worth more than
    // the last few percent of file size.
    png_set_compression_level(png, 3);
    // 8 bits in each of four channels is exactly the layout of bytes_, so rows are written without
    // conversion.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t row = static_cast<std::size_t>(width_) * 4u;
    for (int y = 0; y < height_; ++y)
        png_write_row(png, bytes_.data() + row * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stdio buffer; flushing here reports a full disk, which
    // the closer would ignore.
    if (std::fflush(file.get()) != 0) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

bool Image::LoadPng(const std::string& path, std::string& error) {
    png_image image;
    // libpng requires the struct to be zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a readable PNG file (" + image.message + ")";
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it. libpng then converts grey, palette
    // and 16-bit files to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> data(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) {
        error = path + ": PNG decoding failed (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // Members change only after decoding has succeeded, so a failed load leaves the previous
    // picture intact.
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    bytes_ = std::move(data);
    return true;
}

}  // namespace engine
