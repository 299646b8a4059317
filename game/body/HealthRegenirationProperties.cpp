/*
 * Supplies the zero preset, the hash and the setting registration of a plain value type that
 * compares field by field.
 */
#include "game/body/HealthRegenirationProperties.h"

#include <functional>

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

const HealthRegenirationProperties HealthRegenirationProperties::Empty{0.0f, 0, 0.0f};

std::size_t HealthRegenirationProperties::GetHashCode() const {
    std::size_t h = std::hash<float>{}(rate);
    // Multiplying by 31 before each addition makes the position count, so swapping rate and delay
    // normally gives another hash.
    h = h * 31 + std::hash<int>{}(value);
    return h * 31 + std::hash<float>{}(delay);
}

void HealthRegenirationProperties::Describe(
    engine::TypeBuilder<HealthRegenirationProperties>& type) {
    type.Setting("rate", &HealthRegenirationProperties::rate).Unit("s").Range(0, 3600);
    type.Setting("value", &HealthRegenirationProperties::value);
    type.Setting("delay", &HealthRegenirationProperties::delay).Unit("s").Range(0, 3600);
}

}  // namespace Tarnwick::Runtime
