/*
 * Builds, hashes and registers a value that bundles four clips with the two numbers steering the
 * heartbeat. Equality and hash cover the same six fields, so equal values hash alike.
 */
#include "game/body/HealthSoundEffects.h"

#include <functional>
#include <memory>

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// The clips arrive by value and are moved into the members, so a caller handing over a temporary
// pays for no extra reference copy.
HealthSoundEffects::HealthSoundEffects(engine::AudioClipRef takeDamageSound,
                                       engine::AudioClipRef velocityDamageSound,
                                       engine::AudioClipRef heartbeatSound, float heartbeatRate,
                                       int heartbeatStartFrom, engine::AudioClipRef deathSound)
    : takeDamageSound(std::move(takeDamageSound)),
      velocityDamageSound(std::move(velocityDamageSound)),
      heartbeatSound(std::move(heartbeatSound)),
      heartbeatRate(heartbeatRate),
      heartbeatStartFrom(heartbeatStartFrom),
      deathSound(std::move(deathSound)) {}

// Holds the same values as a default-constructed object; change the member initialisers in the
// header along with it, or the two stop comparing equal.
const HealthSoundEffects HealthSoundEffects::Empty{nullptr, nullptr, nullptr, 1.0f, 50, nullptr};

std::size_t HealthSoundEffects::GetHashCode() const {
    using Clip = engine::AudioClipRef;
    // A field added to the class joins the defaulted operator== by itself but must be added to
    // this chain by hand.
    std::size_t h = std::hash<Clip>{}(takeDamageSound);
    h = h * 31 + std::hash<Clip>{}(velocityDamageSound);
    h = h * 31 + std::hash<Clip>{}(heartbeatSound);
    h = h * 31 + std::hash<float>{}(heartbeatRate);
    h = h * 31 + std::hash<int>{}(heartbeatStartFrom);
    return h * 31 + std::hash<Clip>{}(deathSound);
}

void HealthSoundEffects::Describe(engine::TypeBuilder<HealthSoundEffects>& type) {
    type.Setting("takeDamageSound", &HealthSoundEffects::takeDamageSound);
    type.Setting("velocityDamageSound", &HealthSoundEffects::velocityDamageSound);
    type.Setting("heartbeatSound", &HealthSoundEffects::heartbeatSound);
    type.Setting("heartbeatRate", &HealthSoundEffects::heartbeatRate).Unit("s").Range(0, 3600);
    type.Setting("heartbeatStartFrom", &HealthSoundEffects::heartbeatStartFrom);
    type.Setting("deathSound", &HealthSoundEffects::deathSound);
}

}  // namespace Tarnwick::Runtime
