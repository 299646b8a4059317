#include <algorithm>
#include <vector>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

namespace {

// Pairs the broadphase may hold per body at once (static colliders pair only with bodies): the
// ground, a wall, a neighbour or two. More still work; the buffers then grow (an allocation).
constexpr std::size_t PAIRS_PER_BODY = 4;
constexpr std::size_t EXTRA_PAIRS = 16;
// Contact points per pair on average (a manifold holds 1 to 4: a capsule on the ground 1 or 2).
constexpr std::size_t POINTS_PER_PAIR = 2;
// Solver rows per joint (a cone-twist or 6-dof joint: 3 linear and up to 3 angular).
constexpr std::size_t ROWS_PER_JOINT = 6;

// Bullet keeps its manifold list and solver pools protected: these subclasses only add a way to
// reserve them.
class ReservingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void Reserve(int manifolds) {
        if (m_manifoldsPtr.capacity() < manifolds)
            m_manifoldsPtr.reserve(manifolds);
    }
};

template <class Array>
void Grow(Array& array, std::size_t count) {
    const int n = static_cast<int>(count);
    if (array.capacity() < n)
        array.reserve(n);
}

class ReservingSolver final : public btSequentialImpulseConstraintSolver {
public:
    void Reserve(std::size_t bodies, std::size_t contacts, std::size_t jointRows,
                 std::size_t joints) {
        Grow(m_tmpSolverBodyPool, bodies + 1);  // and the fixed body
        Grow(m_tmpSolverContactConstraintPool, contacts);
        Grow(m_tmpSolverContactFrictionConstraintPool, contacts);
        Grow(m_orderTmpConstraintPool, contacts);
        Grow(m_orderFrictionConstraintPool, contacts);
        Grow(m_tmpSolverNonContactConstraintPool, jointRows);
        Grow(m_orderNonContactConstraintPool, jointRows);
        Grow(m_tmpConstraintSizesPool, joints);
    }
};

// Bullet's hashed pair cache sizes its hash table only as pairs arrive (its growth is private):
// adding `pairs` stand-in pairs and taking them off again leaves the pair array and the table at
// that size. The stand-ins use ids no proxy ever gets (proxies count up from 1), so they meet
// no real pair. The pair array keeps its order, so the simulation is unchanged.
void GrowPairCache(btOverlappingPairCache& cache, btOverlapFilterCallback* filter,
                   btDispatcher* dispatcher, std::size_t pairs) {
    if (static_cast<std::size_t>(cache.getOverlappingPairArray().capacity()) >= pairs)
        return;
    constexpr int FIRST_ID = 1 << 30;
    std::vector<btBroadphaseProxy> proxies(2 * pairs);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = FIRST_ID + static_cast<int>(i);
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    cache.setOverlapFilterCallback(nullptr);  // the world's filter reads the client objects
    for (std::size_t i = 0; i < pairs; ++i)
        cache.addOverlappingPair(&proxies[2 * i], &proxies[2 * i + 1]);
    for (std::size_t i = pairs; i-- > 0;)  // last first: each removal is then a pop
        cache.removeOverlappingPair(&proxies[2 * i], &proxies[2 * i + 1], dispatcher);
    cache.setOverlapFilterCallback(filter);
}

}  // namespace

std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration& config) {
    return std::make_unique<ReservingDispatcher>(&config);
}

std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver() {
    return std::make_unique<ReservingSolver>();
}

void PhysicsWorld::WarmUp() {
    CompactBodies();
    const std::size_t pairs = PAIRS_PER_BODY * bodies_.size() + EXTRA_PAIRS;
    const std::size_t points = POINTS_PER_PAIR * pairs;
    GrowPairCache(*dynamics_->getPairCache(), filter_.get(), dispatcher_.get(), pairs);
    static_cast<ReservingDispatcher&>(*dispatcher_).Reserve(static_cast<int>(pairs));
    static_cast<ReservingSolver&>(*solver_).Reserve(
        bodies_.size(), points, ROWS_PER_JOINT * joints_.size(), joints_.size());
    // Contacts of a step, kept for the next one.
    previous_.reserve(pairs);
    current_.reserve(pairs);
    raw_.reserve(points);
    points_.reserve(points);
    // Both sides of every pair or manifold: the indexes that ending a collider's contacts and
    // waking what touches it build the first time they are needed, perhaps mid-game.
    previousIndex_.entries.reserve(2 * pairs);
    currentIndex_.entries.reserve(2 * pairs);
    manifoldIndex_.reserve(2 * pairs);
    // A query can find every collider at most once.
    overlapScratch_.reserve(colliders_.size());
    componentScratch_.reserve(colliders_.size());
}

}  // namespace engine::detail
