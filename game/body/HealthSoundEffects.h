#pragma once
#include <cstddef>

#include "engine/audio/AudioClip.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

// The health component's sounds. Any clip may be empty (nothing plays).
class HealthSoundEffects {
public:
    HealthSoundEffects() = default;
    HealthSoundEffects(engine::AudioClipRef takeDamageSound,
                       engine::AudioClipRef velocityDamageSound,
                       engine::AudioClipRef heartbeatSound, float heartbeatRate,
                       int heartbeatStartFrom, engine::AudioClipRef deathSound);

    // No clips, a heartbeat every second from health 50 down.
    static const HealthSoundEffects Empty;

    const engine::AudioClipRef& GetTakeDamageSound() const { return takeDamageSound; }
    void SetTakeDamageSound(engine::AudioClipRef v) { takeDamageSound = std::move(v); }
    const engine::AudioClipRef& GetVelocityDamageSound() const { return velocityDamageSound; }
    void SetVelocityDamageSound(engine::AudioClipRef v) { velocityDamageSound = std::move(v); }
    const engine::AudioClipRef& GetHeartbeatSound() const { return heartbeatSound; }
    void SetHeartbeatSound(engine::AudioClipRef v) { heartbeatSound = std::move(v); }
    float GetHeartbeatRate() const { return heartbeatRate; }
    void SetHeartbeatRate(float v) { heartbeatRate = v; }
    int GetHeartbeatStartFrom() const { return heartbeatStartFrom; }
    void SetHeartbeatStartFrom(int v) { heartbeatStartFrom = v; }
    const engine::AudioClipRef& GetDeathSound() const { return deathSound; }
    void SetDeathSound(engine::AudioClipRef v) { deathSound = std::move(v); }

    // Clips compare by identity.
    friend bool operator==(const HealthSoundEffects&, const HealthSoundEffects&) = default;
    std::size_t GetHashCode() const;

    static void Describe(engine::TypeBuilder<HealthSoundEffects>& type);

private:
    engine::AudioClipRef takeDamageSound;      // a hit that leaves the character alive
    engine::AudioClipRef velocityDamageSound;  // after each impact-band hit
    engine::AudioClipRef heartbeatSound;       // repeated while health is low
    float heartbeatRate = 1.0f;                // s between heartbeats
    int heartbeatStartFrom = 50;               // heartbeats while health <= this
    engine::AudioClipRef deathSound;           // once per death
};

}  // namespace Tarnwick::Runtime
