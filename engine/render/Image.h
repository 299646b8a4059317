#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// An RGBA8 picture in memory, rows stored top row first (the order PNG files use). Screenshots
// read back from the GPU and procedural textures are Images; textures upload them.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color32(0, 0, 0, 255));

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Resizes and fills; sizes below 0 become 0.
    void Reset(int width, int height, Color32 fill = Color32(0, 0, 0, 255));

    // (x, y) with y = 0 the top row. Out-of-range coordinates are a programmer bug.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 colour);

    // Raw bytes, 4 per pixel, row after row from the top.
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // Flips the rows (GPU read-back delivers the bottom row first).
    void FlipVertically();

    // PNG files. On failure they return false and say why in `error`, naming the file.
    bool SavePng(const std::string& path, std::string& error) const;
    bool LoadPng(const std::string& path, std::string& error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
