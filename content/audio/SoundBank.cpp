#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/audio/SoundSynth.h"
#include "engine/scenefile/TypeRegistry.h"

namespace tarnwick::content {
namespace {

using Samples = std::vector<float>;
constexpr int RATE = SoundBank::SAMPLE_RATE;
// One-shots peak a little below full scale so overlapping sounds rarely clip.
constexpr float ONE_SHOT_PEAK = 0.8f;
constexpr float LOOP_PEAK = 0.6f;
// Below the lowest note of any clip (the fall impact ends at 35 Hz).
constexpr float SUB_AUDIO_HZ = 20.0f;

// Every clip gets its own seed from its name: adding a clip never changes the others.
std::uint32_t Seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// The contact of a foot (or a body) with a surface; `weight` 1 is a step, more is harder.
void SurfaceHit(SoundSynth& s, Samples& out, Surface surface, float start, float weight) {
    const float p = s.Range(0.92f, 1.08f);  // each variant sits a little higher or lower
    switch (surface) {
        case Surface::Concrete:
            s.AddNoise(out, start, 0.08f, 2600.0f * p, 1.2f, 0.9f, 0.001f, 0.012f);
            s.AddNoise(out, start + s.Range(0.02f, 0.04f), 0.08f, 1800.0f * p, 1.0f, 0.5f, 0.001f,
                       0.015f);  // heel, then toe
            s.AddTone(out, start, 0.1f, 140.0f * p, 90.0f * p, 0.35f * weight, 0.001f, 0.025f);
            break;
        case Surface::Grass:
            for (int grain = 0; grain < 14; ++grain) {
                s.AddNoise(out, start + s.Range(0.0f, 0.11f), 0.03f, s.Range(3000.0f, 6000.0f) * p,
                           2.0f, s.Range(0.2f, 0.5f), 0.002f, 0.008f);
            }
            s.AddNoise(out, start, 0.18f, 900.0f * p, 0.6f, 0.35f, 0.02f, 0.05f);
            s.AddTone(out, start, 0.08f, 90.0f, 70.0f, 0.15f * weight, 0.003f, 0.02f);
            break;
        case Surface::Wood:
            s.AddStrike(out, start, 210.0f * p, {1.0f, 2.3f, 3.9f}, 0.6f, 0.035f);
            s.AddNoise(out, start, 0.03f, 3000.0f * p, 1.5f, 0.4f, 0.0005f, 0.006f);
            s.AddTone(out, start, 0.12f, 110.0f * p, 80.0f, 0.3f * weight, 0.001f, 0.03f);
            break;
        case Surface::Metal:
            s.AddStrike(out, start, 480.0f * p, {1.0f, 2.56f, 4.52f, 6.9f}, 0.5f, 0.09f);
            s.AddNoise(out, start, 0.02f, 5000.0f * p, 1.5f, 0.4f, 0.0005f, 0.004f);
            s.AddTone(out, start, 0.1f, 120.0f * p, 90.0f, 0.25f * weight, 0.001f, 0.03f);
            break;
        case Surface::Sand:
            // A soft, dull crunch: many low grains over a muffled thud.
            for (int grain = 0; grain < 20; ++grain) {
                s.AddNoise(out, start + s.Range(0.0f, 0.16f), 0.04f, s.Range(900.0f, 2200.0f) * p,
                           1.2f, s.Range(0.15f, 0.35f), 0.004f, 0.015f);
            }
            s.AddNoise(out, start, 0.2f, 500.0f * p, 0.7f, 0.4f, 0.03f, 0.06f);
            s.AddTone(out, start, 0.09f, 80.0f, 60.0f, 0.18f * weight, 0.004f, 0.03f);
            break;
        case Surface::Rock:
            // A hard knock with gritty clicks of loose stones.
            s.AddNoise(out, start, 0.05f, 3400.0f * p, 1.8f, 0.8f, 0.0005f, 0.008f);
            for (int grit = 0; grit < 5; ++grit) {
                s.AddNoise(out, start + s.Range(0.01f, 0.09f), 0.015f, s.Range(4000.0f, 7000.0f),
                           3.0f, s.Range(0.2f, 0.45f), 0.0005f, 0.004f);
            }
            s.AddTone(out, start, 0.09f, 170.0f * p, 110.0f * p, 0.4f * weight, 0.001f, 0.02f);
            break;
    }
}

Samples Footstep(SoundSynth& s, Surface surface) {
    Samples out = s.Buffer(surface == Surface::Metal ? 0.45f : 0.25f);
    SurfaceHit(s, out, surface, 0.003f, 1.0f);
    return out;
}

Samples Jump(SoundSynth& s, Surface surface) {
    Samples out = s.Buffer(0.35f);
    // Push-off scuff, then the whoosh of clothes through the air.
    SurfaceHit(s, out, surface, 0.003f, 0.6f);
    s.AddNoise(out, 0.03f, 0.3f, 700.0f, 0.5f, 0.5f, 0.08f, 0.08f);
    return out;
}

Samples Land(SoundSynth& s, Surface surface) {
    Samples out = s.Buffer(0.5f);
    SurfaceHit(s, out, surface, 0.003f, 2.0f);
    SurfaceHit(s, out, surface, 0.05f, 1.2f);  // the second foot
    s.AddTone(out, 0.0f, 0.3f, 85.0f, 50.0f, 0.7f, 0.002f, 0.07f);
    return out;
}

Samples Damage(SoundSynth& s) {
    Samples out = s.Buffer(0.45f);
    s.AddTone(out, 0.0f, 0.25f, 120.0f, 60.0f, 0.9f, 0.001f, 0.05f);     // body blow
    s.AddNoise(out, 0.0f, 0.12f, 1500.0f, 0.8f, 0.8f, 0.0005f, 0.025f);  // crack
    // A short strained "uh", two formants gliding down.
    s.AddTone(out, 0.04f, 0.35f, 260.0f, 180.0f, 0.35f, 0.02f, 0.12f);
    s.AddTone(out, 0.04f, 0.35f, 780.0f, 560.0f, 0.15f, 0.02f, 0.1f);
    SoundSynth::Saturate(out, 1.8f);
    return out;
}

Samples FallImpact(SoundSynth& s) {
    Samples out = s.Buffer(0.9f);
    s.AddTone(out, 0.0f, 0.8f, 70.0f, 35.0f, 1.0f, 0.002f, 0.18f);
    s.AddNoise(out, 0.0f, 0.4f, 400.0f, 0.5f, 0.9f, 0.001f, 0.07f);
    s.AddNoise(out, 0.0f, 0.15f, 2500.0f, 0.8f, 0.4f, 0.0005f, 0.03f);
    for (int debris = 0; debris < 6; ++debris)
        s.AddNoise(out, s.Range(0.08f, 0.4f), 0.05f, s.Range(1500.0f, 4000.0f), 2.0f, 0.2f, 0.001f,
                   0.012f);
    SoundSynth::Saturate(out, 1.5f);
    return out;
}

Samples Heartbeat(SoundSynth& s) {
    Samples out = s.Buffer(0.7f);
    // "Lub-dub": a deeper beat, then a shorter higher one. Below 100 Hz alone it would vanish on
    // phone and laptop speakers, so each beat also has a body around 100-160 Hz and a soft knock
    // near 400 Hz; the saturation adds the overtones that make it a thump rather than a hum.
    s.AddTone(out, 0.0f, 0.25f, 60.0f, 45.0f, 0.8f, 0.008f, 0.05f);
    s.AddTone(out, 0.0f, 0.12f, 140.0f, 100.0f, 0.7f, 0.005f, 0.03f);
    s.AddNoise(out, 0.0f, 0.06f, 380.0f, 1.2f, 1.2f, 0.003f, 0.012f);
    s.AddTone(out, 0.28f, 0.2f, 75.0f, 55.0f, 0.6f, 0.006f, 0.04f);
    s.AddTone(out, 0.28f, 0.1f, 160.0f, 120.0f, 0.55f, 0.004f, 0.025f);
    s.AddNoise(out, 0.28f, 0.05f, 450.0f, 1.2f, 0.9f, 0.002f, 0.01f);
    SoundSynth::Saturate(out, 2.0f);
    s.LowPass(out, 900.0f);
    return out;
}

Samples Death(SoundSynth& s) {
    Samples out = s.Buffer(1.8f);
    // A slow falling minor chord over a low swell.
    s.AddTone(out, 0.0f, 1.7f, 440.0f, 220.0f, 0.5f, 0.05f, 0.7f);
    s.AddTone(out, 0.0f, 1.7f, 523.25f, 261.6f, 0.35f, 0.05f, 0.6f);
    s.AddTone(out, 0.0f, 1.7f, 659.25f, 329.6f, 0.25f, 0.05f, 0.5f);
    s.AddTone(out, 0.0f, 1.7f, 55.0f, 41.0f, 0.6f, 0.3f, 0.8f);
    s.LowPass(out, 2500.0f);
    return out;
}

Samples Respawn(SoundSynth& s) {
    Samples out = s.Buffer(1.1f);
    // A rising bright arpeggio: C, E, G, C.
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const float t = 0.09f * static_cast<float>(i);
        s.AddTone(out, t, 0.9f, notes[i], notes[i], 0.5f, 0.004f, 0.25f);
        s.AddTone(out, t, 0.5f, notes[i] * 2.0f, notes[i] * 2.0f, 0.12f, 0.004f, 0.12f);
    }
    s.AddNoise(out, 0.0f, 0.8f, 8000.0f, 1.0f, 0.08f, 0.3f, 0.2f);  // shimmer
    return out;
}

// One combustion pulse of a twin: a low thump with a bright edge.
void Firing(SoundSynth& s, Samples& out, float t, float hz, float brightness, float amplitude) {
    s.AddTone(out, t, 0.05f, hz * 2.0f, hz * 1.6f, amplitude, 0.001f, 0.012f);
    // The exhaust's bark in the low mids: what small speakers play of a slow idle.
    s.AddNoise(out, t, 0.05f, 350.0f, 1.0f, amplitude * 2.0f * (1.2f - brightness), 0.001f, 0.015f);
    s.AddNoise(out, t, 0.04f, 600.0f + 2500.0f * brightness, 0.9f, amplitude * (0.4f + brightness),
               0.0005f, 0.006f + 0.004f * brightness);
}

// `hz` firings per second for `seconds`, then made into a seamless loop.
Samples EngineLoop(SoundSynth& s, float hz, float brightness, float seconds) {
    const float fade = 0.05f;
    Samples out = s.Buffer(seconds + fade);
    const float period = 1.0f / hz;
    for (float t = 0.0f; t < seconds + fade; t += period)
        Firing(s, out, t, hz, brightness, s.Range(0.85f, 1.0f));
    // The exhaust's drone: the firing rate and its harmonics, up to a few hundred hertz even at
    // idle, where the firing rate alone (30 Hz) is below what small speakers play.
    for (int h = 1; h <= 10; ++h)
        s.AddTone(out, 0.0f, seconds + fade, hz * static_cast<float>(h), hz * static_cast<float>(h),
                  0.25f / static_cast<float>(h) * (h == 1 ? 1.0f : 0.7f + 0.4f * brightness), 0.0f,
                  1e6f);
    SoundSynth::Saturate(out, 1.0f + brightness);
    s.MakeLoop(out, fade);
    return out;
}

Samples EngineStart(SoundSynth& s) {
    // The starter cranks, the engine catches, revs once and settles at the idle's firing rate,
    // just as the game starts the idle loop (one second after the start sound).
    Samples out = s.Buffer(1.05f);
    for (float t = 0.0f; t < 0.35f; t += 1.0f / 14.0f) {
        s.AddNoise(out, t, 0.05f, 1200.0f, 2.0f, 0.35f, 0.002f, 0.015f);
        s.AddTone(out, t, 0.05f, 70.0f, 60.0f, 0.3f, 0.003f, 0.02f);
    }
    float t = 0.35f;
    while (t < 1.0f) {
        const float x = (t - 0.35f) / 0.65f;
        const float hz =
            x < 0.35f ? 18.0f + 70.0f * (x / 0.35f) : 88.0f - 58.0f * ((x - 0.35f) / 0.65f);
        Firing(s, out, t, hz, x < 0.35f ? 0.6f : 0.3f, 0.9f - 0.3f * x);
        t += 1.0f / hz;
    }
    SoundSynth::Saturate(out, 1.5f);
    return out;
}

Samples GearChange(SoundSynth& s) {
    Samples out = s.Buffer(0.25f);
    s.AddStrike(out, 0.0f, 1900.0f, {1.0f, 1.7f, 2.9f}, 0.5f, 0.012f);  // the click of the lever
    s.AddTone(out, 0.01f, 0.15f, 110.0f, 80.0f, 0.8f, 0.001f, 0.03f);   // the gear's thunk
    s.AddNoise(out, 0.01f, 0.06f, 800.0f, 1.0f, 0.3f, 0.001f, 0.01f);
    return out;
}

Samples Skid(SoundSynth& s) {
    Samples out = s.Buffer(1.6f);
    s.AddNoise(out, 0.0f, 1.6f, 1800.0f, 3.0f, 0.9f, 0.04f, 1e6f);
    s.AddNoise(out, 0.0f, 1.6f, 3200.0f, 4.0f, 0.4f, 0.04f, 1e6f);
    // The squeal: a tone that wobbles as the rubber grips and slips.
    const auto count = out.size();
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = 950.0f + 60.0f * std::sin(2.0f * 3.14159265f * 5.3f * t) +
                        25.0f * std::sin(2.0f * 3.14159265f * 13.1f * t);
        phase += 2.0f * 3.14159265f * f / RATE;
        const float rise = std::min(t / 0.05f, 1.0f);
        out[i] += 0.3f * rise * std::sin(phase);
    }
    return out;
}

Samples Click(SoundSynth& s) {
    Samples out = s.Buffer(0.04f);
    s.AddTone(out, 0.0f, 0.04f, 2200.0f, 1800.0f, 0.8f, 0.0005f, 0.005f);
    s.AddNoise(out, 0.0f, 0.01f, 5000.0f, 1.0f, 0.3f, 0.0002f, 0.002f);
    return out;
}

}  // namespace

const char* SurfaceName(Surface surface) {
    switch (surface) {
        case Surface::Concrete:
            return "Concrete";
        case Surface::Grass:
            return "Grass";
        case Surface::Wood:
            return "Wood";
        case Surface::Metal:
            return "Metal";
        case Surface::Sand:
            return "Sand";
        case Surface::Rock:
            return "Rock";
    }
    return "Concrete";
}

std::string SoundBank::FootstepName(Surface surface, int variant) {
    return std::string("Sounds/Footsteps/") + SurfaceName(surface) + "_" + std::to_string(variant);
}
std::string SoundBank::JumpName(Surface surface) {
    return std::string("Sounds/Jump/") + SurfaceName(surface);
}
std::string SoundBank::LandName(Surface surface) {
    return std::string("Sounds/Land/") + SurfaceName(surface);
}

void SoundBank::ForEachClip(const std::function<void(std::string, ClipMaker)>& visit) {
    auto oneShot = [&](const std::string& name, std::function<Samples(SoundSynth&)> recipe) {
        visit(name, [name, recipe = std::move(recipe)] {
            SoundSynth s(Seed(name), RATE);
            Samples samples = recipe(s);
            s.HighPass(samples, SUB_AUDIO_HZ);
            SoundSynth::Normalize(samples, ONE_SHOT_PEAK);
            s.FadeEdges(samples);
            return engine::AudioClip::Create(name, std::move(samples), RATE);
        });
    };
    auto loop = [&](const std::string& name, std::function<Samples(SoundSynth&)> recipe) {
        visit(name, [name, recipe = std::move(recipe)] {
            SoundSynth s(Seed(name), RATE);
            Samples samples = recipe(s);
            SoundSynth::RemoveDc(samples);
            SoundSynth::StartAtZeroCrossing(samples);
            SoundSynth::Normalize(samples, LOOP_PEAK);
            return engine::AudioClip::Create(name, std::move(samples), RATE);
        });
    };
    for (Surface surface : SURFACES) {
        for (int v = 1; v <= FOOTSTEP_VARIANTS; ++v)
            oneShot(FootstepName(surface, v),
                    [surface](SoundSynth& s) { return Footstep(s, surface); });
        oneShot(JumpName(surface), [surface](SoundSynth& s) { return Jump(s, surface); });
        oneShot(LandName(surface), [surface](SoundSynth& s) { return Land(s, surface); });
    }
    oneShot("Sounds/Damage", Damage);
    oneShot("Sounds/FallImpact", FallImpact);
    oneShot("Sounds/Heartbeat", Heartbeat);
    oneShot("Sounds/Death", Death);
    oneShot("Sounds/Respawn", Respawn);
    oneShot("Sounds/Bike/EngineStart", EngineStart);
    // Idle and high revs: 1 s loops whose length holds a whole number of firings, so the engine
    // note runs on across the seam. The game pitches them by engine speed.
    loop("Sounds/Bike/EngineIdle", [](SoundSynth& s) { return EngineLoop(s, 30.0f, 0.2f, 1.0f); });
    loop("Sounds/Bike/EngineHigh", [](SoundSynth& s) { return EngineLoop(s, 90.0f, 0.8f, 1.0f); });
    oneShot("Sounds/Bike/GearChange", GearChange);
    oneShot("Sounds/Bike/Skid", Skid);
    oneShot("Sounds/UI/Click", Click);
}

SoundBank SoundBank::Build() {
    SoundBank bank;
    ForEachClip([&bank](std::string name, ClipMaker make) {
        bank.clips_.emplace_back(std::move(name), make());
    });
    return bank;
}

void SoundBank::RegisterLazily(engine::TypeRegistry& registry) {
    ForEachClip([&registry](std::string name, ClipMaker make) {
        registry.AddLazyGlobalAsset<engine::AudioClip>(std::move(name), [make = std::move(make)] {
            return std::const_pointer_cast<engine::AudioClip>(make());
        });
    });
}

engine::AudioClipRef SoundBank::Get(std::string_view name) const {
    for (const auto& [n, clip] : clips_) {
        if (n == name)
            return clip;
    }
    return nullptr;
}

void SoundBank::RegisterAssets(engine::TypeRegistry& registry) const {
    for (const auto& [name, clip] : clips_)
        registry.AddGlobalAsset(name, std::const_pointer_cast<engine::AudioClip>(clip));
}

}  // namespace tarnwick::content
