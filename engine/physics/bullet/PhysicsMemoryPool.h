#pragma once
// Internal to engine/physics: where Bullet's heap memory comes from.
#include <cstddef>

namespace engine::detail {

// Bullet allocates and frees small blocks whenever a broadphase pair starts or ends (collision
// algorithms, their pair caches and manifold lists) and whenever a proxy is made: with malloc,
// a world in which bodies keep meeting and parting allocates every frame. Installed, Bullet's
// blocks up to POOLED_BYTES come from size-classed free lists instead: a freed block waits for
// the next block of its class, so once a scene has reached its most pairs at once, starting and
// ending pairs allocate nothing. Larger blocks (growing arrays) still go to malloc, as do new
// chunks of blocks (64 KiB each), so a heap counter still sees every real growth.
//
// Bullet has one allocator per process (btAlignedAllocSetCustom), so this pool is one per
// process too, shared by every physics world, and lives until the process ends (blocks freed at
// exit still need it). Thread-safe. Blocks are zeroed like Bullet's own allocator's. Memory that
// Bullet allocated before it was installed is recognised and handed back to free().
void InstallPhysicsMemoryPool();

inline constexpr std::size_t POOLED_BYTES = 8192;

struct PhysicsMemoryStats {
    std::size_t chunks = 0;       // 64 KiB chunks taken from malloc
    std::size_t blocksInUse = 0;  // pooled blocks Bullet holds
    std::size_t freeBlocks = 0;   // pooled blocks waiting on the free lists
    bool operator==(const PhysicsMemoryStats&) const = default;
};
PhysicsMemoryStats GetPhysicsMemoryStats();

// Puts `count` free blocks of at least `bytes` bytes on their free list ahead of need (a warm-up
// sizes them from the scene). Does nothing when the pool is not installed or bytes is too large.
void ReservePhysicsBlocks(std::size_t bytes, std::size_t count);

}  // namespace engine::detail
