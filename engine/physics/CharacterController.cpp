/*
 * Sweeps a capsule through the world by cast and slide and records what it touched. SimpleMove
 * turns a walking speed and its own accumulated fall speed into one displacement and hands it to
 * Move, then reads the grounded flag Move left behind to decide whether the fall is over. Move
 * works on a local position, writes the transform once at the end, and refreshes the flags,
 * grounded state and velocity that the accessors report.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Slide iterations per move: one for the way in, one along the first surface, one into a corner.
constexpr int MAX_SLIDES = 4;
constexpr float MIN_MOVE = 1e-5f;  // m; shorter remainders are dropped

std::uint8_t Bit(CollisionFlags f) {
    return static_cast<std::uint8_t>(f);
}

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
    Transform& transform = GetTransform();
    const Vector3 start = transform.Position();
    // A NaN or infinite motion leaves the transform, flags and grounded state as the last move set
    // them; only the velocity is cleared.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        velocity_ = Vector3::zero;
        return flags_;
    }
    const float r = std::max(radius, 0.001f);
    // Distance from the capsule's middle to each end sphere's centre: height 2 and radius 0.5 give
    // 0.5. A height below twice the radius gives 0, a sphere.
    const float half = std::max(height * 0.5f - r, 0.0f);
    // Compared with a unit normal's y, so 45 degrees becomes about 0.707 and a flatter surface has
    // a larger y.
    const float cosLimit = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const float skin = std::max(skinWidth, 0.0f);

    Vector3 position = start;
    Vector3 remaining = motion;
    std::uint8_t flags = 0;
    for (int i = 0; i < MAX_SLIDES; ++i) {
        const float distance = remaining.Magnitude();
        if (distance < MIN_MOVE)
            break;
        const Vector3 direction = remaining / distance;
        const Vector3 middle = position + center;
        RaycastHit hit;
        if (!Physics::CapsuleCast(middle - Vector3::up * half, middle + Vector3::up * half, r,
                                  direction, hit, distance + skin, collisionMask.value,
                                  QueryTriggerInteraction::Ignore)) {
            position += remaining;
            break;
        }
        // The cast looks one skin width further than the move, so a surface just past the end
        // still stops it short. A hit at 0.3 m with skin 0.02 allows 0.28 m; a hit inside the skin
        // allows none.
        const float travel = std::max(hit.distance - skin, 0.0f);
        position += direction * travel;
        Vector3 normal = hit.normal;
        if (normal.y >= cosLimit) {
            flags |= Bit(CollisionFlags::Below);
        } else if (normal.y < -0.5f) {
            flags |= Bit(CollisionFlags::Above);
        } else {
            flags |= Bit(CollisionFlags::Sides);
            // A wall or a slope too steep to walk: slide along it, but never up it.
            if (normal.y > 0.0f) {
                // With the normal flattened, the projection below leaves the vertical part of the
                // remainder alone, so pushing into a steep slope cannot turn into climbing.
                normal = Vector3(normal.x, 0.0f, normal.z).Normalized();
                if (normal.SqrMagnitude() < 0.5f)
                    normal = hit.normal;
            }
        }
        remaining = remaining - direction * travel;
        remaining = remaining - normal * Vector3::Dot(remaining, normal);
    }
    transform.SetPosition(position);
    flags_ = static_cast<CollisionFlags>(flags);
    isGrounded_ = (flags & Bit(CollisionFlags::Below)) != 0;
    const float dt = Time::DeltaTime();
    // Measured from the distance really covered, so a blocked capsule reports less than was asked:
    // 0.05 m in 0.02 s is 2.5 m/s.
    velocity_ = dt > 0.0f ? (position - start) / dt : Vector3::zero;
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::DeltaTime();
    // Gravity pulls every frame, so the capsule keeps finding the ground under it.
    fallSpeed_ -= Physics::Gravity().y * dt;
    const Vector3 motion(speed.x * dt, -fallSpeed_ * dt, speed.z * dt);
    Move(motion);
    if (isGrounded_ || fallSpeed_ < 0.0f)
        fallSpeed_ = 0.0f;
    return isGrounded_;
}

void CharacterController::Describe(TypeBuilder<CharacterController>& type) {
    type.Setting("height", &CharacterController::height).Unit("m").Range(0.0, 100.0);
    type.Setting("radius", &CharacterController::radius).Unit("m").Range(0.001, 50.0);
    type.Setting("center", &CharacterController::center).Unit("m");
    type.Setting("slopeLimit", &CharacterController::slopeLimit).Unit("deg").Range(0.0, 90.0);
    type.Setting("skinWidth", &CharacterController::skinWidth).Unit("m").Range(0.0, 1.0);
    type.Setting("collisionMask", &CharacterController::collisionMask);
    type.State("isGrounded", &CharacterController::IsGrounded);
    type.State("velocity", &CharacterController::Velocity);
    type.Method("Move", [](CharacterController& c, Vector3 motion) { c.Move(motion); });
    type.Method("SimpleMove", &CharacterController::SimpleMove);
}

}  // namespace engine
