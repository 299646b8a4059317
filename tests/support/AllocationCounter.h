#pragma once
#include <cstddef>

namespace tarnwick::test {

// Counts heap allocations made by this thread's code while counting is on. Works with and without
// AddressSanitizer (under it, through the sanitizer's allocation hooks).
void StartCountingAllocations();
std::size_t StopCountingAllocations();

}  // namespace tarnwick::test
