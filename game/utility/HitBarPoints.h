/*
 * Defines the bit flags for three probes and the operators that combine and mask them without
 * leaving the enumeration's type.
 */
#pragma once
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Tarnwick::Utility {

// Which probes towards a box hit something; bit flags.
TARNWICK_ENUM(HitBarPoints, std::int32_t, None = 0, Top = 1, Center = 2, Bottom = 4)

constexpr HitBarPoints operator|(HitBarPoints a, HitBarPoints b) {
    // Top | Bottom gives 1 | 4 = 5, a value that has no name of its own.
    return static_cast<HitBarPoints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr HitBarPoints operator&(HitBarPoints a, HitBarPoints b) {
    return static_cast<HitBarPoints>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr HitBarPoints& operator|=(HitBarPoints& a, HitBarPoints b) {
    return a = a | b;
}

}  // namespace Tarnwick::Utility
