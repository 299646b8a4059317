#pragma once
#include "tests/support/AllocationCounter.h"

namespace tarnwick::bench {

// Heap allocations made through operator new since the program started (all threads): the one
// allocation counter the tests use too.
inline long AllocationCount() {
    return static_cast<long>(tarnwick::test::AllocationsSoFar());
}

}  // namespace tarnwick::bench
