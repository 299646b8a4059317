#pragma once

namespace Tarnwick::Runtime {

// The character's health points.
class IHealth {
public:
    virtual ~IHealth() = default;

    virtual int GetHealth() const = 0;
    virtual void SetHealth(int value) = 0;
    virtual int GetMaxHealth() const = 0;
    virtual void SetMaxHealth(int value) = 0;
    virtual bool IsAlive() const = 0;
    virtual void TakeDamage(int damage) = 0;
};

}  // namespace Tarnwick::Runtime
