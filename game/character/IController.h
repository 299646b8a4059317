#pragma once
#include <cstdint>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/character/LocomotionType.h"

namespace Tarnwick::Runtime {

// The character controller as everybody else sees it (camera, ragdoll, health, IK, footsteps).
class IController {
public:
    virtual ~IController() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IController>& type);

    // Strafe direction fed to the animator: [-1, 1], heading towards +-2 while sprinting.
    virtual float GetDirection() const = 0;
    // Forward speed fed to the animator: 0..1 walking/running, up to 2 sprinting, negative
    // backwards in strafe.
    virtual float GetSpeed() const = 0;
    // Metres from the feet to the ground, two decimals; 10 when nothing is below.
    virtual float GetGroundDistance() const = 0;
    // Clamp to [0, 1] of |vertical| + |horizontal| input.
    virtual float GetMoveAmount() const = 0;
    // 1 when the move amount is above 0, else 0.
    virtual int GetRawMoveAmount() const = 0;
    // Vertical body velocity (m/s) sampled while airborne.
    virtual float GetVerticalVelocity() const = 0;
    virtual bool LocomotionTypeIs(LocomotionType locomotionType) const = 0;
    // A jump impulse is running.
    virtual bool IsJumping() const = 0;
    // The sprint conditions held this frame.
    virtual bool IsSprinting() const = 0;
    // Crouch is toggled on.
    virtual bool IsCrouching() const = 0;
    // Ground contact as decided this frame.
    virtual bool IsGrounded() const = 0;
    // Sliding down a slope that is too steep.
    virtual bool IsSliding() const = 0;
    // The body's current velocity, m/s, world space.
    virtual engine::Vector3 GetVelocity() const = 0;
    // Standing height (m) the collider approaches; not the collider's height directly.
    virtual void SetColliderHeight(float height) = 0;
    // The standing height last set (at first the collider's height at creation).
    virtual float GetColliderHeight() const = 0;
    // Layers counted as ground.
    virtual engine::LayerMask GetGroundLayer() const = 0;
    // Off: body kinematic, velocity zero, animator parameters reset. On: body dynamic.
    virtual void Enabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

}  // namespace Tarnwick::Runtime
