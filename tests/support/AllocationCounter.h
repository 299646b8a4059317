#pragma once
#include <cstddef>

namespace tarnwick::test {

// Counts heap allocations made by this thread's code while counting is on. Works with and without
// AddressSanitizer (under it, through the sanitizer's allocation hooks).
void StartCountingAllocations();
std::size_t StopCountingAllocations();
// Every heap allocation of every thread since the program started (the benchmarks' counter).
std::size_t AllocationsSoFar();

}  // namespace tarnwick::test
