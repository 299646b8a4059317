#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class TypeRegistry;
}

namespace tarnwick::content {

// Ground kinds that have their own footstep, jump and landing sounds.
enum class Surface { Concrete, Grass, Wood, Metal, Sand, Rock };
constexpr Surface SURFACES[] = {Surface::Concrete, Surface::Grass, Surface::Wood,
                                Surface::Metal,    Surface::Sand,  Surface::Rock};
const char* SurfaceName(Surface surface);

// Every sound the game uses until recordings exist, synthesised in code: the same samples on every
// run, mono, 44.1 kHz, about 3 MB of float samples in all (OpenAL keeps them as 16-bit, half
// that). Names, as scenes write them:
//   "Sounds/Footsteps/<Surface>_<1..4>"  one step; pick a variant at random
//   "Sounds/Jump/<Surface>", "Sounds/Land/<Surface>"
//   "Sounds/Damage", "Sounds/FallImpact", "Sounds/Heartbeat", "Sounds/Death", "Sounds/Respawn"
//   "Sounds/Bike/EngineStart", "Sounds/Bike/EngineIdle" (loop), "Sounds/Bike/EngineHigh" (loop),
//   "Sounds/Bike/GearChange", "Sounds/Bike/Skid"
//   "Sounds/UI/Click"
// with <Surface> one of Concrete, Grass, Wood, Metal, Sand, Rock.
class SoundBank {
public:
    static constexpr int FOOTSTEP_VARIANTS = 4;
    static constexpr int SAMPLE_RATE = 44100;

    // Synthesises every clip (under 0.1 s in a release build).
    static SoundBank Build();

    // Null for an unknown name.
    engine::AudioClipRef Get(std::string_view name) const;
    const std::vector<std::pair<std::string, engine::AudioClipRef>>& All() const { return clips_; }
    // Makes every clip a global asset of `registry` under its name.
    void RegisterAssets(engine::TypeRegistry& registry) const;
    // Adds every clip to `registry` under its name without making it: each is synthesised the
    // first time it is looked up (the same samples as Build gives).
    static void RegisterLazily(engine::TypeRegistry& registry);

    static std::string FootstepName(Surface surface, int variant);  // variant 1..4
    static std::string JumpName(Surface surface);
    static std::string LandName(Surface surface);

private:
    std::vector<std::pair<std::string, engine::AudioClipRef>> clips_;
    using ClipMaker = std::function<engine::AudioClipRef()>;
    // Every clip's name with what synthesises it, in the bank's order.
    static void ForEachClip(const std::function<void(std::string, ClipMaker)>& visit);
};

}  // namespace tarnwick::content
