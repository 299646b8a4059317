#pragma once
#include <cstddef>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

// Settings of health regeneration: after a hit, wait `delay` seconds, then add `value` points
// every `rate` seconds until the maximum is reached.
class HealthRegenirationProperties {
public:
    HealthRegenirationProperties() = default;
    HealthRegenirationProperties(float rate, int value, float delay)
        : rate(rate), value(value), delay(delay) {}

    static const HealthRegenirationProperties Empty;  // (0, 0, 0)

    float GetRate() const { return rate; }
    void SetRate(float v) { rate = v; }
    int GetValue() const { return value; }
    void SetValue(int v) { value = v; }
    float GetDelay() const { return delay; }
    void SetDelay(float v) { delay = v; }

    friend bool operator==(const HealthRegenirationProperties&,
                           const HealthRegenirationProperties&) = default;
    std::size_t GetHashCode() const;

    static void Describe(engine::TypeBuilder<HealthRegenirationProperties>& type);

private:
    float rate = 0.0f;   // s between two steps; 0 steps once per frame
    int value = 0;       // health points per step
    float delay = 0.0f;  // s after a hit before the first step
};

}  // namespace Tarnwick::Runtime
