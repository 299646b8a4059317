#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// A simple emitter of camera-facing sprites: sparkles, dust, smoke puffs. Particles start inside a
// sphere of `shapeRadius` around the object, fly outwards at `startSpeed`, fall with
// `gravityModifier` times gravity, and fade out over their lifetime. They live in world space:
// moving the emitter does not drag the particles already emitted.
class ParticleSystem : public Component {
public:
    // Colour of newly emitted particles; those already flying keep theirs.
    Color startColor = Color::white;
    // Sprite size in metres.
    float startSize = 0.2f;
    // Metres per second.
    float startSpeed = 1.0f;
    // Seconds a particle lives.
    float startLifetime = 1.0f;
    // New particles per second while playing.
    float emissionRate = 20.0f;
    // Particles alive at once; more are not emitted. At most MAX_PARTICLES are kept.
    int maxParticles = 200;
    static constexpr int MAX_PARTICLES = 100000;
    float gravityModifier = 0.0f;
    float shapeRadius = 0.2f;
    // Seconds of one emission cycle; with `loop` it repeats, else the system stops emitting.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    // Additive suits glowing sparkles; Transparent suits smoke.
    BlendMode blendMode = BlendMode::Additive;
    // Null: a soft round dot.
    std::shared_ptr<Texture> texture;

    Color GetStartColor() const { return startColor; }
    void SetStartColor(const Color& colour) { startColor = colour; }

    void Play();
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // Emits `count` particles now (even while stopped).
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return alive_; }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    // The first ParticleCount() entries are alive.
    const std::vector<Particle>& Particles() const { return particles_; }
    // Colour of a particle now, with its fade-out applied.
    static Color CurrentColor(const Particle& p);

    // The soft round dot particles use by default.
    static const std::shared_ptr<Texture>& DefaultTexture();

    void OnStart() override;
    void OnFrame() override;

    // Advances the particles by `dt` seconds of game time (OnFrame does this each frame).
    void Simulate(float dt);

private:
    std::vector<Particle> particles_;
    int alive_ = 0;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    // Each emitter draws from its own generator, so that effects never shift the game's random
    // sequence (scenarios must replay exactly).
    Random random_{0x51a4c1u};

    void EnsureCapacity();
    void Spawn();

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<ParticleSystem>& type);
};

}  // namespace engine
