#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Allocations are counted where every one of them passes: at malloc. C++'s operator new, C code,
// Bullet's btAlignedAlloc and the standard library all end up there, so one counter sees them all.
//
// - Under AddressSanitizer the sanitizer owns malloc; its allocation hooks report every call.
// - Otherwise this file replaces malloc and its relatives (glibc allows a program to define
//   them) and forwards to glibc's own allocator through its __libc_* entry points, counting each
//   call on the way. Shared libraries (Bullet, SDL, Mesa) resolve malloc to the program's
//   definition, so their allocations are counted too.

namespace {
// Only the thread that started counting is counted: backend threads (a sound mixer, a driver)
// allocate on their own clock and would make steady-frame checks flaky.
thread_local bool counting = false;
// Set while this thread prints a backtrace: what printing allocates is not counted.
thread_local bool tracing = false;
thread_local int traceBudget = 0;  // backtraces still to print on this thread
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> total{0};  // every thread, always (benchmarks)
thread_local std::size_t mine = 0;  // this thread, always

void PrintBacktrace();

inline void Count() {
    if (tracing)
        return;
    total.fetch_add(1, std::memory_order_relaxed);
    ++mine;
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (traceBudget > 0)
        PrintBacktrace();
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Declared here because GCC ships no sanitizer headers; the ASan runtime provides it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    Count();
}
void OnFree(const volatile void*) {}
const bool installed = [] {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return true;
}();
}  // namespace
#else
// glibc's allocator under its own names; the public names below forward to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* p);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void free(void* p) {
    __libc_free(p);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Growing or shrinking in place is still a call into the allocator; a realloc to 0 is a free.
    if (size != 0 || p == nullptr)
        Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // EINVAL (22): not a power of two multiple of sizeof(void*).
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return 22;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    Count();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    Count();
    return __libc_pvalloc(size);
}
}
#endif

namespace {
void PrintBacktrace() {
    --traceBudget;
    tracing = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    static const char header[] = "--- allocation while tracing, backtrace:\n";
    (void)!write(2, header, sizeof header - 1);
    backtrace_symbols_fd(frames, n, 2);
    tracing = false;
}
}  // namespace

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

std::size_t ThisThreadAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    (void)installed;
#endif
    return mine;
}

int TraceAllocations(int count) {
    const int left = traceBudget;
    if (count > 0) {
        // backtrace() loads its unwinder on first use: do that now, uncounted.
        tracing = true;
        void* frame[1];
        backtrace(frame, 1);
        tracing = false;
    }
    traceBudget = count;
    return left;
}

}  // namespace tarnwick::test
