#pragma once
#include <cstddef>

namespace tarnwick::test {

// Heap allocations counted at malloc: operator new, C allocations and every library's (Bullet
// allocates through malloc too). Works with and without AddressSanitizer (under it, through the
// sanitizer's allocation hooks; otherwise the program's own malloc forwards to glibc's).

// Counts this thread's allocations while counting is on.
void StartCountingAllocations();
std::size_t StopCountingAllocations();
// Every heap allocation of every thread since the program started.
std::size_t AllocationsSoFar();
// This thread's allocations since it started (a renderer's or mixer's threads left out).
std::size_t ThisThreadAllocations();
// Prints a backtrace to stderr for each of this thread's next `count` allocations (0 stops):
// where an allocation that should not happen comes from. Returns the backtraces the previous
// call had left. Symbol names of the program's own functions need it linked with -rdynamic.
int TraceAllocations(int count);

}  // namespace tarnwick::test
