#pragma once
#include <cstdint>
#include <cstring>

namespace engine::detail {

// A float's bit pattern: tests that check two code paths give the very same results compare
// these, so that -0 against 0 or a last-bit difference shows.
inline std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace engine::detail
