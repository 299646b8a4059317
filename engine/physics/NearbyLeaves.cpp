#include "engine/physics/bullet/NearbyLeaves.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace engine::detail {

namespace {

// How far the box of a made list reaches past the query it was made for (m): the probes a
// character casts in one frame (ground ray and sweep, step, slide and wall rays) lie within it.
constexpr btScalar REACH = btScalar(1.0);
// Past rounding of a query's own bounds (m).
constexpr btScalar SLACK = btScalar(0.01);
// Boxes larger than this (m, along any axis) or holding more leaves are walked down the trees:
// going through a long list for every query there would cost more than the walks.
constexpr btScalar MAX_EXTENT = btScalar(8.0);
constexpr std::size_t MAX_LEAVES = 16;

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

NearbyLeaves::NearbyLeaves() {
    Reserve(256);
}

void NearbyLeaves::Reserve(int leaves) {
    leaves_.reserve(static_cast<std::size_t>(leaves));
    // The walk's stack is used by index (no push_back in the walk); it grows only for a tree
    // deeper than half its size.
    if (stack_.size() < 256)
        stack_.resize(256);
}

NearbyLeaves::Stamp NearbyLeaves::StampOf(const btDbvtBroadphase& broadphase) {
    Stamp s;
    s.broadphase = &broadphase;
    for (int i = 0; i < 2; ++i) {
        s.roots[i] = broadphase.m_sets[i].m_root;
        s.leaves[i] = broadphase.m_sets[i].m_leaves;
    }
    s.pid = broadphase.m_pid;
    s.gid = broadphase.m_gid;
    s.updatesCall = broadphase.m_updates_call;
    s.updatesDone = broadphase.m_updates_done;
    return s;
}

bool NearbyLeaves::Prepare(const btDbvtBroadphase& broadphase, const btVector3& min,
                           const btVector3& max) {
    if (!Finite(min) || !Finite(max))
        return false;
    const btVector3 slack(SLACK, SLACK, SLACK);
    const btDbvtVolume query = btDbvtVolume::FromMM(min - slack, max + slack);
    const Stamp stamp = StampOf(broadphase);
    if (valid_ && stamp == stamp_ && box_.Contain(query)) {
        ++uses_;
        return true;
    }
    // A list pays once a second query comes to the same place. While lists are being reused
    // (queries come in clusters, as a character's probes do) the first query of a place makes
    // one; otherwise the first walks the trees and leaves its box, and a second query inside it
    // makes the list: lone queries (rays scattered over a scene) cost the walk they cost before.
    const bool clustered = valid_ && uses_ >= 2;
    valid_ = false;
    // A place found crowded walks the trees until the broadphase changes.
    if (crowded_ && stamp == crowdedStamp_ && crowdedBox_.Contain(query))
        return false;
    const btVector3 reach(REACH, REACH, REACH);
    const btDbvtVolume around = btDbvtVolume::FromMM(min - reach, max + reach);
    const btVector3 extent = around.Lengths();
    const bool small =
        extent.x() <= MAX_EXTENT && extent.y() <= MAX_EXTENT && extent.z() <= MAX_EXTENT;
    if (clustered && small) {
        box_ = around;
    } else if (pending_ && stamp == pendingStamp_ && pendingBox_.Contain(query)) {
        box_ = pendingBox_;
    } else {
        pendingBox_ = around;
        pendingStamp_ = stamp;
        pending_ = small;
        return false;
    }
    pending_ = false;
    stamp_ = stamp;
    uses_ = 1;
    ++builds_;
    // The walks' own order: each set's tree depth first, the second child taken first. At most
    // MAX_LEAVES + 1 leaves are gathered (one more says the box is crowded).
    const btDbvtNode* found[MAX_LEAVES + 1];
    std::size_t count = 0;
    for (const btDbvt& set : broadphase.m_sets) {
        if (set.m_root == nullptr)
            continue;
        std::size_t top = 0;
        stack_[top++] = set.m_root;
        while (top > 0 && count <= MAX_LEAVES) {
            const btDbvtNode* node = stack_[--top];
            if (!Intersect(node->volume, box_))
                continue;
            if (node->isinternal()) {
                if (top + 2 > stack_.size())
                    stack_.resize(2 * stack_.size());
                stack_[top++] = node->childs[0];
                stack_[top++] = node->childs[1];
            } else {
                found[count++] = node;
            }
        }
    }
    leaves_.assign(found, found + count);
    // A crowded box is walked faster down the trees.
    valid_ = leaves_.size() <= MAX_LEAVES;
    if (!valid_) {
        crowded_ = true;
        crowdedBox_ = box_;
        crowdedStamp_ = stamp;
    }
    return valid_;
}

void NearbyLeaves::RayTest(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                           btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) {
    btVector3 min = from;
    min.setMin(to);
    btVector3 max = from;
    max.setMax(to);
    if (!Prepare(broadphase, min + aabbMin, max + aabbMax)) {
        broadphase.rayTest(from, to, callback, aabbMin, aabbMax);
        return;
    }
    // btDbvt::rayTestInternal's test of each node, on the leaves alone (it takes the length by
    // value, the direction and signs as they stand).
    const btScalar lambda_max = callback.m_lambda_max;
    for (const btDbvtNode* leaf : leaves_) {
        btVector3 bounds[2];
        bounds[0] = leaf->volume.Mins() - aabbMax;
        bounds[1] = leaf->volume.Maxs() - aabbMin;
        btScalar tmin = 1.f, lambda_min = 0.f;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin,
                       lambda_min, lambda_max))
            callback.process(static_cast<btDbvtProxy*>(leaf->data));
    }
}

void NearbyLeaves::AabbTest(btDbvtBroadphase& broadphase, const btVector3& aabbMin,
                            const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    if (!Prepare(broadphase, aabbMin, aabbMax)) {
        broadphase.aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    // btDbvt::collideTV's test of each node, on the leaves alone.
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (const btDbvtNode* leaf : leaves_) {
        if (Intersect(leaf->volume, bounds))
            callback.process(static_cast<btDbvtProxy*>(leaf->data));
    }
}

}  // namespace engine::detail
