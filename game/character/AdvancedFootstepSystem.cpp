/*
 * Plays footstep sounds for a character by testing the left and right foot separately once the
 * base class reports enough movement.
 */
#include "game/character/AdvancedFootstepSystem.h"

namespace Tarnwick::Runtime {

void AdvancedFootstepSystem::StepSoundProcessing() {
    // Checked once for both feet, so the reset made by the left foot's sound cannot silence the
    // right foot in the same call.
    if (!IntervalIsMoved())
        return;
    // Each foot on its own: both may sound in the same frame.
    FootStep(leftFootPivot.Get());
    FootStep(rightFootPivot.Get());
}

bool AdvancedFootstepSystem::FootStep(const engine::Transform* pivot) {
    if (!pivot)
        return false;
    const FootstepProperty& property =
        GetFootstepPropertyOfSurface(pivot->Position(), engine::Vector3::down, rayRange);
    if (property.IsEmpty())
        return false;
    PlayStepSound(property.GetRandomStepSound());
    // Reached only after a sound, so a foot without a pivot or known surface leaves the interval
    // untouched.
    ResetMovedInterval();
    return true;
}

void AdvancedFootstepSystem::Describe(engine::TypeBuilder<AdvancedFootstepSystem>& type) {
    using A = AdvancedFootstepSystem;
    type.Setting("leftFootPivot", &A::leftFootPivot);
    type.Setting("rightFootPivot", &A::rightFootPivot);
    type.Setting("rayRange", &A::rayRange).Unit("m").Range(0, 10);
}

}  // namespace Tarnwick::Runtime
