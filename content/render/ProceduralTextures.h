#pragma once

#include <memory>

namespace engine {
class Texture;
class TypeRegistry;
}  // namespace engine

// Ground and prop textures made from noise, until painted ones exist. Each is seamless (tiles
// without visible edges), `size` pixels square, and the same on every run.
class ProceduralTextures {
public:
    static std::shared_ptr<engine::Texture> Grass(int size = 256);
    static std::shared_ptr<engine::Texture> Rock(int size = 256);
    static std::shared_ptr<engine::Texture> Wood(int size = 256);
    static std::shared_ptr<engine::Texture> Metal(int size = 256);
    static std::shared_ptr<engine::Texture> Sand(int size = 256);
    // A faint grid of 1 m squares for test courses (size pixels = one square).
    static std::shared_ptr<engine::Texture> Grid(int size = 128);
    // A sky panorama for Sky's Texture mode: blue deepening upwards, fair-weather clouds, a hazy
    // horizon and dim ground below; `width` x width/2 pixels, seamless round the compass.
    static std::shared_ptr<engine::Texture> CloudySky(int width = 1024);

    // Adds each of the above to the registry's global assets as "grass", "rock", "wood", "metal",
    // "sand", "grid" and "cloudySky", so that scene files name them; each is made once, when it
    // is first looked up.
    static void Register(engine::TypeRegistry& registry);
};
