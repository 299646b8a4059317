#pragma once

namespace tarnwick::bench {

// Heap allocations made through operator new since the program started (all threads).
long AllocationCount();

}  // namespace tarnwick::bench
