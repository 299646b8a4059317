#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Only the thread that started counting is counted: backend threads (a sound mixer, a driver)
// allocate on their own clock and would make steady-frame checks flaky.
thread_local bool counting = false;
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> total{0};  // every thread, always (benchmarks)
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Declared here because GCC ships no sanitizer headers; the ASan runtime provides it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    total.fetch_add(1, std::memory_order_relaxed);
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}
const bool installed = [] {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return true;
}();
}  // namespace
#else
void* operator new(std::size_t size) {
    total.fetch_add(1, std::memory_order_relaxed);
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace tarnwick::test {

void StartCountingAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    (void)installed;
#endif
    allocations = 0;
    counting = true;
}

std::size_t StopCountingAllocations() {
    counting = false;
    return allocations.load();
}

std::size_t AllocationsSoFar() {
#if defined(__SANITIZE_ADDRESS__)
    (void)installed;
#endif
    return total.load(std::memory_order_relaxed);
}

}  // namespace tarnwick::test
