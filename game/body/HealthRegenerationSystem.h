#pragma once
#include "engine/core/Routine.h"
#include "game/body/HealthRegenirationProperties.h"

namespace engine {
class Component;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

class IHealth;

// Gives health back after damage: `delay` seconds after the last hit, then `value` points every
// `rate` seconds until the maximum. A plain object owned by the health component, which restarts
// it after every hit; the routine runs on a host component (the health component).
class HealthRegenerationSystem {
public:
    virtual ~HealthRegenerationSystem() = default;

    // Stores the health (it outlives this object: it owns it) and forgets a running routine.
    virtual void Initialize(IHealth* health);
    // (Re)starts the regeneration on `host`; nothing while the character is dead (a running
    // routine is then left to end by itself).
    virtual void StartRegeneraionProcessing(engine::Component& host);
    // A new regeneration routine (not started). It reads this system's current settings, not the
    // argument: the rate and delay once when it begins, the value at every step.
    virtual engine::Routine RegenerationRoutine(
        HealthRegenirationProperties regenirationProperties);

    const HealthRegenirationProperties& GetRegenerationProperties() const {
        return regenerationProperties;
    }
    void SetRegenerationProperties(const HealthRegenirationProperties& value) {
        regenerationProperties = value;
    }
    IHealth* GetHealthInstance() const { return health; }
    // True from a start until the routine reaches the maximum (an ended routine at death stays
    // remembered until the next start).
    bool IsRegenerating() const { return regenerationRoutine.Valid(); }

    // Equal settings; the health and the running routine are not compared.
    friend bool operator==(const HealthRegenerationSystem& a, const HealthRegenerationSystem& b) {
        return a.regenerationProperties == b.regenerationProperties;
    }

    static void Describe(engine::TypeBuilder<HealthRegenerationSystem>& type);

private:
    HealthRegenirationProperties regenerationProperties;
    IHealth* health = nullptr;
    engine::RoutineHandle regenerationRoutine;
    engine::Component* host = nullptr;  // where the routine runs (the owner of `health`)
};

}  // namespace Tarnwick::Runtime
