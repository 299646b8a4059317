#include "engine/render/ParticleSystem.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float GRAVITY = -9.81f;
}

void ParticleSystem::OnStart() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnFrame() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
    EnsureCapacity();
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::EnsureCapacity() {
    // A file may ask for 2^31 particles: the pool stays within MAX_PARTICLES.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(maxParticles, 0, MAX_PARTICLES));
    if (particles_.size() != wanted) {
        particles_.resize(wanted);
        alive_ = std::min(alive_, static_cast<int>(wanted));
    }
}

void ParticleSystem::Spawn() {
    if (alive_ >= static_cast<int>(particles_.size()))
        return;
    Particle& p = particles_[static_cast<std::size_t>(alive_++)];
    Vector3 dir = random_.OnUnitSphere();
    p.position = GetTransform().Position() + random_.InsideUnitSphere() * shapeRadius;
    p.velocity = dir * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.age = 0.0f;
    p.lifetime = std::max(startLifetime, 1e-3f);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f))
        return;
    EnsureCapacity();
    // Age and move; dead particles are replaced by the last live one (order does not matter for
    // additive sprites, and this keeps the live ones packed at the front).
    const Vector3 gravity(0.0f, GRAVITY * gravityModifier, 0.0f);
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<std::size_t>(--alive_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_)
        return;
    time_ += dt;
    if (time_ > duration && !loop) {
        playing_ = false;
        return;
    }
    if (loop && duration > 0.0f)
        time_ = std::fmod(time_, duration);
    // A rate of 1e9 (or infinity) must not stall the frame: the debt never exceeds what the
    // free slots can take (past 2^24 a float debt would stop shrinking by one at all).
    const float rate = std::isfinite(emissionRate) ? std::max(emissionRate, 0.0f) : 0.0f;
    emitDebt_ =
        std::min(emitDebt_ + rate * dt, static_cast<float>(particles_.size() - alive_) + 1.0f);
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        Spawn();
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) {
    // Fade in over the first 10% of the life, out over the last 40%.
    const float t = p.age / p.lifetime;
    float fade = 1.0f;
    if (t < 0.1f)
        fade = t / 0.1f;
    else if (t > 0.6f)
        fade = (1.0f - t) / 0.4f;
    return p.color.WithAlpha(p.color.a * Mathf::Clamp01(fade));
}

const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int SIZE = 32;
        Image image(SIZE, SIZE, Color32(255, 255, 255, 0));
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = Mathf::Clamp01(1.0f - r);
                image.SetPixel(x, y,
                               Color32(255, 255, 255, static_cast<std::uint8_t>(a * a * 255)));
            }
        }
        auto t = std::make_shared<Texture>("Default-Particle", std::move(image));
        t->wrapMode = TextureWrapMode::Clamp;
        t->filterMode = FilterMode::Bilinear;
        return t;
    }();
    return dot;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Setting("startColor", &ParticleSystem::startColor);
    // Ranges keep a file's values within what a visible effect uses: past them particles land
    // kilometres away, or the pool and the emission loop grow past any frame budget.
    type.Setting("startSize", &ParticleSystem::startSize).Unit("m").Range(0, 1000);
    type.Setting("startSpeed", &ParticleSystem::startSpeed).Unit("m/s").Range(-1000, 1000);
    type.Setting("startLifetime", &ParticleSystem::startLifetime).Unit("s").Range(0, 3600);
    type.Setting("emissionRate", &ParticleSystem::emissionRate).Unit("1/s").Range(0, 1e5);
    type.Setting("maxParticles", &ParticleSystem::maxParticles).Range(0, MAX_PARTICLES);
    type.Setting("gravityModifier", &ParticleSystem::gravityModifier).Range(-100, 100);
    type.Setting("shapeRadius", &ParticleSystem::shapeRadius).Unit("m").Range(0, 1000);
    type.Setting("duration", &ParticleSystem::duration).Unit("s").Range(0, 86400);
    type.Setting("loop", &ParticleSystem::loop);
    type.Setting("playOnAwake", &ParticleSystem::playOnAwake);
    type.Setting("blendMode", &ParticleSystem::blendMode);
    type.Setting("texture", &ParticleSystem::texture);
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Stop", &ParticleSystem::Stop);
    type.Method("Clear", &ParticleSystem::Clear);
    type.Method("Emit", &ParticleSystem::Emit);
    type.Method("IsPlaying", &ParticleSystem::IsPlaying);
    type.Method("ParticleCount", &ParticleSystem::ParticleCount);
}

}  // namespace engine
