#pragma once
#include <cstddef>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

// One impact band: an impact whose speed lies in [minSpeed, maxSpeed] (both inclusive) takes
// `damage` health points. Bands may overlap; every band that holds the speed applies.
class VelocityDamageProperties {
public:
    VelocityDamageProperties() = default;
    VelocityDamageProperties(int damage, float minSpeed, float maxSpeed)
        : damage(damage), minSpeed(minSpeed), maxSpeed(maxSpeed) {}

    static const VelocityDamageProperties Empty;  // (0, 0, 0)

    int GetDamage() const { return damage; }
    void SetDamage(int value) { damage = value; }
    float GetMinSpeed() const { return minSpeed; }
    void SetMinSpeed(float value) { minSpeed = value; }
    float GetMaxSpeed() const { return maxSpeed; }
    void SetMaxSpeed(float value) { maxSpeed = value; }

    friend bool operator==(const VelocityDamageProperties&,
                           const VelocityDamageProperties&) = default;
    std::size_t GetHashCode() const;

    static void Describe(engine::TypeBuilder<VelocityDamageProperties>& type);

private:
    int damage = 0;         // health points
    float minSpeed = 0.0f;  // m/s, inclusive
    float maxSpeed = 0.0f;  // m/s, inclusive
};

}  // namespace Tarnwick::Runtime
