/*
 * Defines the zero band, the hash and the registered settings of an impact band.
 */
#include "game/body/VelocityDamageProperties.h"

#include <functional>

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

const VelocityDamageProperties VelocityDamageProperties::Empty{0, 0.0f, 0.0f};

// Covers the same three fields that equality compares, so equal bands hash alike; multiplying by
// 31 makes field order count.
std::size_t VelocityDamageProperties::GetHashCode() const {
    std::size_t h = std::hash<int>{}(damage);
    h = h * 31 + std::hash<float>{}(minSpeed);
    return h * 31 + std::hash<float>{}(maxSpeed);
}

void VelocityDamageProperties::Describe(engine::TypeBuilder<VelocityDamageProperties>& type) {
    type.Setting("damage", &VelocityDamageProperties::damage);
    type.Setting("minSpeed", &VelocityDamageProperties::minSpeed).Unit("m/s");
    type.Setting("maxSpeed", &VelocityDamageProperties::maxSpeed).Unit("m/s");
}

}  // namespace Tarnwick::Runtime
