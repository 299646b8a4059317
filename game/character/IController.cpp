/*
 * Makes the controller's queries and commands callable by name through the type registry. The
 * entries are bound to the interface's virtual methods, so a call by name reaches the override of
 * whichever controller is behind it.
 */
#include "game/character/IController.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IController::Describe(engine::TypeBuilder<IController>& type) {
    type.Method("GetDirection", &IController::GetDirection);
    type.Method("GetSpeed", &IController::GetSpeed);
    type.Method("GetGroundDistance", &IController::GetGroundDistance);
    type.Method("GetMoveAmount", &IController::GetMoveAmount);
    type.Method("GetRawMoveAmount", &IController::GetRawMoveAmount);
    type.Method("GetVerticalVelocity", &IController::GetVerticalVelocity);
    type.Method("LocomotionTypeIs", &IController::LocomotionTypeIs);
    type.Method("IsJumping", &IController::IsJumping);
    type.Method("IsSprinting", &IController::IsSprinting);
    type.Method("IsCrouching", &IController::IsCrouching);
    type.Method("IsGrounded", &IController::IsGrounded);
    type.Method("IsSliding", &IController::IsSliding);
    type.Method("GetVelocity", &IController::GetVelocity);
    type.Method("SetColliderHeight", &IController::SetColliderHeight);
    type.Method("GetColliderHeight", &IController::GetColliderHeight);
    type.Method("GetGroundLayer", &IController::GetGroundLayer);
    // Enabled is overloaded, so a plain member pointer would be ambiguous; the lambdas pick one
    // overload each. The setter keeps the name "Enabled" and the getter is registered as
    // "IsEnabled", which keeps the two names distinct.
    type.Method("Enabled", [](IController& c, bool enabled) { c.Enabled(enabled); });
    type.Method("IsEnabled", [](IController& c) { return c.Enabled(); });
}

}  // namespace Tarnwick::Runtime
