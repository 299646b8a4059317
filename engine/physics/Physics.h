#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries against the physics scene of the current world, and its scene-wide settings.
//
// Every query takes a layer mask (bit n = layer n; the object's layer of each collider counts)
// and a trigger rule. Distances are metres; a maxDistance of Infinity (or anything above
// MAX_QUERY_DISTANCE) is cut to MAX_QUERY_DISTANCE. Directions need not be unit length; a zero
// direction finds nothing. Non-finite arguments find nothing and log an error.
//
// Casts that start inside a collider: a ray or line never hits a collider that contains its
// origin (it passes out through it and can hit what lies beyond). A sphere or capsule cast
// ignores the colliders its shape already overlaps at the start in the nearest-hit forms
// (SphereCast, CapsuleCast); the -All forms report them first, at distance 0, with the cast's
// start as the point and the reversed direction as the normal. Mesh and terrain colliders are
// one-sided: a cast from behind them passes through.
//
// The -All forms and the overlaps fill a caller-owned vector (cleared first, capacity reused:
// no allocation once it is large enough), sorted nearest first, one entry per collider.
// Colliders in the results are valid for the current frame.
class Physics {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);
    static constexpr float MAX_QUERY_DISTANCE = 10000.0f;

    // Nearest hit along a ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along a ray, nearest first. Returns the number of hits.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                          float maxDistance = Mathf::Infinity,
                          std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end,
                         std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere of `radius` swept from origin along direction; the nearest hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity,
                           std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& hits,
                             float maxDistance = Mathf::Infinity,
                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule whose end spheres (of `radius`) are centred on point1 and point2, swept along
    // direction; the nearest hit.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit,
                            float maxDistance = Mathf::Infinity,
                            std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastAll(
        const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
        std::vector<RaycastHit>& hits, float maxDistance = Mathf::Infinity,
        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside a sphere / an oriented box (halfExtents in metres).
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                             std::uint32_t layerMask = ALL_LAYERS,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(const Vector3& center, const Vector3& halfExtents,
                          std::vector<Collider*>& results,
                          const Quaternion& orientation = Quaternion::identity,
                          std::uint32_t layerMask = ALL_LAYERS,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius,
                            std::uint32_t layerMask = ALL_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Scene-wide settings; they live in the active scene's SceneSettings.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // The layer collision matrix: whether objects on layers a and b pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
