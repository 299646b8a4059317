#include "content/render/ProceduralTextures.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::Mathf;
using engine::Texture;

namespace {

// Fractal noise in [0, 1] that repeats every `period` units in x and y: four shifted copies
// blended so that opposite edges meet.
float TiledNoise(float x, float y, float period, int octaves, float offset) {
    auto fbm = [&](float px, float py) {
        float sum = 0.0f, amp = 0.5f, freq = 1.0f, norm = 0.0f;
        for (int o = 0; o < octaves; ++o) {
            sum += Mathf::PerlinNoise(px * freq + offset, py * freq + offset * 1.7f) * amp;
            norm += amp;
            amp *= 0.5f;
            freq *= 2.0f;
        }
        return sum / norm;
    };
    const float u = x / period, v = y / period;
    const float a = fbm(x, y), b = fbm(x - period, y), c = fbm(x, y - period),
                d = fbm(x - period, y - period);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, u), Mathf::LerpUnclamped(c, d, u), v);
}

// Fractal noise in [0, 1], repeating every `period` units in x only. Every octave is shifted by
// a fraction of a cell: gradient noise is 0.5 on its integer lattice, and octaves sharing that
// lattice would leave a grid of flat lines for strong contrast to show.
float WrappedNoise(float x, float y, float period, int octaves) {
    auto fbm = [&](float px, float py) {
        float sum = 0.0f, amp = 0.5f, freq = 1.0f, norm = 0.0f;
        for (int o = 0; o < octaves; ++o) {
            const float shift = 0.371f + 0.619f * static_cast<float>(o);
            sum += Mathf::PerlinNoise(px * freq + shift, py * freq + 1.7f * shift) * amp;
            norm += amp;
            amp *= 0.5f;
            freq *= 2.0f;
        }
        return sum / norm;
    };
    return Mathf::LerpUnclamped(fbm(x, y), fbm(x - period, y), x / period);
}

// The pixels are shaded when the texture is first drawn: a headless run never pays for them.
std::shared_ptr<Texture> Make(const char* name, int size,
                              std::function<Color(float u, float v)> shade) {
    size = Mathf::Max(size, 4);
    return std::make_shared<Texture>(name, size, size, [size, shade = std::move(shade)] {
        Image image(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
                image.SetPixel(x, y, Color32(shade(u, v)));
            }
        }
        return image;
    });
}

Color Mix(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}

}  // namespace

std::shared_ptr<Texture> ProceduralTextures::Grass(int size) {
    return Make("grass", size, [](float u, float v) {
        const float broad = TiledNoise(u * 4, v * 4, 4, 4, 11.0f);
        const float blades = TiledNoise(u * 32, v * 32, 32, 2, 3.0f);
        Color c = Mix(Color(0.22f, 0.38f, 0.12f), Color(0.40f, 0.56f, 0.20f), broad);
        return Mix(c * 0.8f, c * 1.15f, blades).WithAlpha(1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::Rock(int size) {
    return Make("rock", size, [](float u, float v) {
        const float n = TiledNoise(u * 6, v * 6, 6, 5, 23.0f);
        const float cracks = std::fabs(TiledNoise(u * 10, v * 10, 10, 3, 41.0f) - 0.5f) * 2.0f;
        Color c = Mix(Color(0.33f, 0.32f, 0.30f), Color(0.58f, 0.56f, 0.52f), n);
        return (c * Mathf::Lerp(0.55f, 1.0f, Mathf::Clamp01(cracks * 4.0f))).WithAlpha(1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::Wood(int size) {
    return Make("wood", size, [](float u, float v) {
        // Rings along v, bent by noise; planks every quarter of the width.
        const float warp = TiledNoise(u * 2, v * 8, 2, 3, 5.0f);
        const float rings =
            0.5f + 0.5f * std::sin((u * 4.0f + warp * 1.5f) * 2.0f * Mathf::PI * 3.0f);
        const float plank = std::fmod(v * 4.0f, 1.0f);
        const float seam = plank < 0.02f || plank > 0.98f ? 0.55f : 1.0f;
        Color c = Mix(Color(0.42f, 0.26f, 0.13f), Color(0.62f, 0.43f, 0.24f), rings);
        return (c * seam).WithAlpha(1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::Metal(int size) {
    return Make("metal", size, [](float u, float v) {
        const float brushed = TiledNoise(u * 64, v * 2, 64, 2, 17.0f);
        const float stains = TiledNoise(u * 3, v * 3, 3, 4, 29.0f);
        Color c = Mix(Color(0.50f, 0.52f, 0.55f), Color(0.70f, 0.72f, 0.75f), brushed);
        return Mix(c, c * 0.75f, Mathf::Clamp01((stains - 0.55f) * 4.0f)).WithAlpha(1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::Sand(int size) {
    return Make("sand", size, [](float u, float v) {
        const float dunes = TiledNoise(u * 3, v * 3, 3, 3, 7.0f);
        const float grain = TiledNoise(u * 48, v * 48, 48, 1, 13.0f);
        Color c = Mix(Color(0.72f, 0.63f, 0.45f), Color(0.86f, 0.78f, 0.58f), dunes);
        return Mix(c * 0.9f, c * 1.08f, grain).WithAlpha(1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::Grid(int size) {
    return Make("grid", size, [size](float u, float v) {
        const float line = 1.5f / size;
        const bool edge = u < line || v < line || u > 1.0f - line || v > 1.0f - line;
        return edge ? Color(0.55f, 0.55f, 0.58f) : Color(0.80f, 0.80f, 0.82f);
    });
}

std::shared_ptr<Texture> ProceduralTextures::CloudySky(int width) {
    width = Mathf::Max(width, 8);
    const int height = width / 2;
    // Shaded when first drawn, like the others.
    return std::make_shared<Texture>("cloudySky", width, height, [width, height] {
        Image image(width, height);
        const Color zenith(0.20f, 0.40f, 0.78f), horizon(0.74f, 0.82f, 0.91f);
        const Color ground(0.36f, 0.34f, 0.30f);
        constexpr float PERIOD = 16.0f;  // cloud noise cells round the compass
        for (int y = 0; y < height; ++y) {
            // Row 0 looks straight up, the last row straight down.
            const float elevation = (0.5f - (y + 0.5f) / height) * Mathf::PI;
            const float up = std::sin(elevation);
            for (int x = 0; x < width; ++x) {
                const float u = (x + 0.5f) / width;
                Color c;
                if (up >= 0.0f) {
                    c = Mix(horizon, zenith, std::pow(up, 0.5f));
                    // Clouds thin out towards the zenith (where the panorama pinches) and melt
                    // into the haze at the horizon.
                    const float n = WrappedNoise(u * PERIOD, 3.5f * elevation + 20.0f, PERIOD, 5);
                    const float cover = Mathf::Clamp01((n - 0.5f) * 6.0f);
                    const float band =
                        Mathf::Clamp01(up * 6.0f) * Mathf::Clamp01((1.0f - up) * 2.5f);
                    const Color cloud = Mix(Color(0.78f, 0.80f, 0.84f), Color(1.0f, 1.0f, 1.0f),
                                            Mathf::Clamp01((n - 0.5f) * 3.0f));
                    c = Mix(c, cloud, cover * band * 0.9f);
                } else {
                    c = Mix(horizon, ground, Mathf::Clamp01(std::pow(-up, 0.4f)));
                }
                image.SetPixel(x, y, Color32(c.WithAlpha(1.0f)));
            }
        }
        return image;
    });
}

void ProceduralTextures::Register(engine::TypeRegistry& registry) {
    // Each made when a scene first names it.
    using Make = std::shared_ptr<Texture> (*)(int);
    const std::pair<const char*, Make> textures[] = {
        {"grass", &Grass}, {"rock", &Rock}, {"wood", &Wood}, {"metal", &Metal}, {"sand", &Sand}};
    for (const auto& [name, make] : textures)
        registry.AddLazyGlobalAsset<Texture>(name, [make] { return make(256); });
    registry.AddLazyGlobalAsset<Texture>("grid", [] { return Grid(128); });
    registry.AddLazyGlobalAsset<Texture>("cloudySky", [] { return CloudySky(1024); });
}
