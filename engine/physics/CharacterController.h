#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

// A kinematic capsule for simple walkers: not a rigid body, it moves only when told to and slides
// along whatever it meets (walls, floors, slopes). The capsule stands along Y on the object's
// position plus `center`. It is not a collider itself: bodies do not bump into it, and its own
// casts never find it.
class CharacterController : public Component {
public:
    // Capsule size in metres. height < 2 * radius is read as a sphere of `radius`.
    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center = Vector3::zero;
    // Surfaces up to this many degrees from level count as ground; steeper ones are walls the
    // capsule cannot walk up.
    float slopeLimit = 45.0f;
    // Gap kept between the capsule and what it touches (m). Too small and casts start inside
    // the surface and miss it; too large and the capsule visibly floats.
    float skinWidth = 0.02f;
    // Layers the capsule collides with; triggers are never in its way.
    LayerMask collisionMask{Physics::DEFAULT_RAYCAST_LAYERS};

    // Moves by `motion` metres (world space), sliding along what is in the way. Returns the
    // sides that touched something.
    CollisionFlags Move(const Vector3& motion);
    // Walks at `speed` metres per second over the frame's delta time with gravity: the vertical
    // part of `speed` is ignored, the fall speed builds up while the capsule is in the air and
    // resets on ground. Returns whether it stands on ground after the move.
    bool SimpleMove(const Vector3& speed);

    bool IsGrounded() const { return isGrounded_; }
    CollisionFlags Flags() const { return flags_; }
    // Metres per second of the last move.
    Vector3 Velocity() const { return velocity_; }

    static void Describe(TypeBuilder<CharacterController>& type);

private:
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_ = Vector3::zero;
    float fallSpeed_ = 0.0f;  // m/s, downwards positive
};

}  // namespace engine
