#pragma once
// Internal to engine/physics: the simulation's contact test of a capsule against one triangle of a
// heightfield or mesh, as Bullet's btConvexConvexAlgorithm runs it (GJK, EPA where they
// overlap), with the closest-point query inlined for a capsule and a triangle: the same contact
// points with the same bits, at less cost.
#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::detail {

// Puts the capsule-triangle test in `dispatcher`'s contact table in place of
// btConvexConvexAlgorithm; the returned create function must outlive the dispatcher's use.
std::unique_ptr<btCollisionAlgorithmCreateFunc> RegisterCapsuleTriangleCollision(
    btCollisionDispatcher& dispatcher);

}  // namespace engine::detail
