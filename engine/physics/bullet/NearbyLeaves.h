#pragma once
// Internal to engine/physics: the broadphase walks of queries (rays, sweeps, box tests) over a
// short list of the broadphase's leaves near the query instead of down its trees, visiting the
// same leaves in the same order as btDbvtBroadphase's own rayTest and aabbTest.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::detail {

// The leaves of a btDbvtBroadphase whose volumes meet a box around the queries made there, in
// the order its walks visit them (the dynamic set's tree first, then the fixed set's; in each
// the second child before the first). A query inside that box can reach no other leaf: a leaf
// its own test passes meets the box, and a parent's volume holds its children's, so the walk
// down the tree reaches every leaf whose own test passes. The list is made again when the
// broadphase changes (a proxy made, removed or moved, a step's pair search) or a query leaves
// the box: at once while lists are being reused, else once a second query comes to the same place
// (the first walks the trees). Queries made one after another around one place (a character's
// probes) share it.
class NearbyLeaves {
public:
    NearbyLeaves();

    // Room for the walk's stack and a list of this many leaves (a warm-up reserve).
    void Reserve(int leaves);

    // btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax) of `broadphase`.
    void RayTest(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax);

    // btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback) of `broadphase`.
    void AabbTest(btDbvtBroadphase& broadphase, const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback);

    // How many leaf lists were made (for tests and measurements).
    long Builds() const { return builds_; }

private:
    // What changes whenever a tree of the broadphase changes.
    struct Stamp {
        const btDbvtBroadphase* broadphase = nullptr;
        const btDbvtNode* roots[2] = {nullptr, nullptr};
        int leaves[2] = {0, 0};
        int pid = 0;
        int gid = 0;
        unsigned updatesCall = 0;
        unsigned updatesDone = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const btDbvtBroadphase& broadphase);

    // Whether the cached list serves a query within [min, max], made now if a query before came
    // to the same place; false when the caller walks the trees instead.
    bool Prepare(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max);

    Stamp stamp_;
    bool valid_ = false;
    btDbvtVolume box_;
    int uses_ = 0;  // queries the list served
    // The box around the last query that walked the trees.
    Stamp pendingStamp_;
    bool pending_ = false;
    btDbvtVolume pendingBox_;
    // The last box found to hold too many leaves for a list.
    Stamp crowdedStamp_;
    bool crowded_ = false;
    btDbvtVolume crowdedBox_;
    std::vector<const btDbvtNode*> leaves_;
    std::vector<const btDbvtNode*> stack_;
    long builds_ = 0;
};

}  // namespace engine::detail
