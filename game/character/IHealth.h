#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Runtime {

// The character's health points.
class IHealth {
public:
    virtual ~IHealth() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IHealth>& type);

    virtual int GetHealth() const = 0;
    virtual void SetHealth(int value) = 0;
    virtual int GetMaxHealth() const = 0;
    virtual void SetMaxHealth(int value) = 0;
    virtual bool IsAlive() const = 0;
    virtual void TakeDamage(int damage) = 0;
};

}  // namespace Tarnwick::Runtime
