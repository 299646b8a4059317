#include "engine/physics/bullet/PhysicsMemoryPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Declared here because GCC ships no sanitizer headers; the ASan runtime provides them. Free
// blocks are poisoned, so that a use after free in pooled memory is still caught.
extern "C" void __asan_poison_memory_region(void volatile* addr, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void volatile* addr, std::size_t size);
#define TARNWICK_POISON(p, n) __asan_poison_memory_region((p), (n))
#define TARNWICK_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define TARNWICK_POISON(p, n) ((void)(p), (void)(n))
#define TARNWICK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {

// Block sizes, 16-byte multiples (malloc's alignment; Bullet aligns within the block itself).
// Steps of about a quarter keep the waste of a class under 25 %.
constexpr std::array<std::size_t, 32> CLASS_BYTES = {
    16,   32,   48,   64,   80,   96,   112,  128,  160,  192,         224,
    256,  320,  384,  448,  512,  640,  768,  896,  1024, 1280,        1536,
    1792, 2048, 2560, 3072, 3584, 4096, 5120, 6144, 7168, POOLED_BYTES};
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
static_assert(CLASS_BYTES.back() == POOLED_BYTES);

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* bump = nullptr;  // the rest of this class's newest chunk
    std::byte* bumpEnd = nullptr;
    std::size_t freeCount = 0;
};

struct Chunk {
    std::uintptr_t begin;
    std::uintptr_t end;
    bool operator<(const Chunk& other) const { return begin < other.begin; }
};

class Pool {
public:
    Pool() {
        for (std::size_t bytes = 0, c = 0; bytes <= POOLED_BYTES; bytes += 16) {
            while (CLASS_BYTES[c] < bytes)
                ++c;
            classOf_[bytes / 16] = static_cast<std::uint8_t>(c);
        }
        chunks_.reserve(4096);  // 256 MiB of blocks before the lists themselves grow
        chunkClass_.reserve(4096);
    }

    void* Allocate(std::size_t bytes) {
        if (bytes == 0)
            bytes = 1;
        if (bytes > POOLED_BYTES)
            return std::calloc(1, bytes);
        const std::size_t c = classOf_[(bytes + 15) / 16];
        std::lock_guard lock(mutex_);
        void* block = Take(c);
        if (block == nullptr)
            return nullptr;
        ++inUse_;
        std::memset(block, 0, CLASS_BYTES[c]);
        return block;
    }

    void Free(void* p) {
        if (p == nullptr)
            return;
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        {
            std::lock_guard lock(mutex_);
            // The chunk holding p, if any: the last one starting at or before it.
            auto it = std::upper_bound(chunks_.begin(), chunks_.end(), Chunk{address, address});
            if (it != chunks_.begin() && address < (--it)->end) {
                const std::size_t c = ClassOfChunk(*it);
                auto* block = static_cast<FreeBlock*>(p);
                block->next = classes_[c].free;
                TARNWICK_POISON(block, CLASS_BYTES[c]);
                classes_[c].free = block;
                ++classes_[c].freeCount;
                --inUse_;
                return;
            }
        }
        std::free(p);  // a large block, or one Bullet allocated before the pool was installed
    }

    void Reserve(std::size_t bytes, std::size_t count) {
        if (bytes == 0 || bytes > POOLED_BYTES)
            return;
        const std::size_t c = classOf_[(bytes + 15) / 16];
        std::lock_guard lock(mutex_);
        while (classes_[c].freeCount < count) {
            void* block = Carve(c);
            if (block == nullptr)
                return;
            auto* free = static_cast<FreeBlock*>(block);
            free->next = classes_[c].free;
            TARNWICK_POISON(free, CLASS_BYTES[c]);
            classes_[c].free = free;
            ++classes_[c].freeCount;
        }
    }

    PhysicsMemoryStats Stats() {
        std::lock_guard lock(mutex_);
        PhysicsMemoryStats stats;
        stats.chunks = chunks_.size();
        stats.blocksInUse = inUse_;
        for (const SizeClass& c : classes_)
            stats.freeBlocks += c.freeCount;
        return stats;
    }

private:
    std::mutex mutex_;
    std::array<SizeClass, CLASS_BYTES.size()> classes_{};
    std::array<std::uint8_t, POOLED_BYTES / 16 + 1> classOf_{};
    std::vector<Chunk> chunks_;             // sorted by address
    std::vector<std::uint8_t> chunkClass_;  // class of chunks_[i], same order
    std::size_t inUse_ = 0;

    std::size_t ClassOfChunk(const Chunk& chunk) const {
        return chunkClass_[static_cast<std::size_t>(&chunk - chunks_.data())];
    }

    void* Take(std::size_t c) {
        SizeClass& sc = classes_[c];
        if (FreeBlock* block = sc.free) {
            TARNWICK_UNPOISON(block, CLASS_BYTES[c]);
            sc.free = block->next;
            --sc.freeCount;
            return block;
        }
        return Carve(c);
    }

    // A block never used before: from the class's newest chunk, or from a new chunk.
    void* Carve(std::size_t c) {
        SizeClass& sc = classes_[c];
        const std::size_t size = CLASS_BYTES[c];
        if (sc.bump == nullptr || sc.bump + size > sc.bumpEnd) {
            auto* memory = static_cast<std::byte*>(std::malloc(CHUNK_BYTES));
            if (memory == nullptr)
                return nullptr;
            TARNWICK_POISON(memory, CHUNK_BYTES);
            const Chunk chunk{reinterpret_cast<std::uintptr_t>(memory),
                              reinterpret_cast<std::uintptr_t>(memory) + CHUNK_BYTES};
            const auto at = std::upper_bound(chunks_.begin(), chunks_.end(), chunk);
            chunkClass_.insert(chunkClass_.begin() + (at - chunks_.begin()),
                               static_cast<std::uint8_t>(c));
            chunks_.insert(at, chunk);
            sc.bump = memory;
            sc.bumpEnd = memory + CHUNK_BYTES;
        }
        std::byte* block = sc.bump;
        sc.bump += size;
        TARNWICK_UNPOISON(block, size);
        return block;
    }
};

// Never destroyed: Bullet frees blocks during static destruction too.
Pool* pool = nullptr;
std::once_flag installOnce;

void* PoolAllocate(std::size_t bytes) {
    return pool->Allocate(bytes);
}
void PoolFree(void* p) {
    pool->Free(p);
}

}  // namespace

void InstallPhysicsMemoryPool() {
    std::call_once(installOnce, [] {
        pool = new Pool();
        btAlignedAllocSetCustom(&PoolAllocate, &PoolFree);
    });
}

PhysicsMemoryStats GetPhysicsMemoryStats() {
    return pool != nullptr ? pool->Stats() : PhysicsMemoryStats{};
}

void ReservePhysicsBlocks(std::size_t bytes, std::size_t count) {
    if (pool != nullptr)
        pool->Reserve(bytes, count);
}

}  // namespace engine::detail
