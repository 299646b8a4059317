/*
 * Stores a ragdoll joint's swing axis and four angular limits and flags the joint when one
 * changes. Each setter first rejects non-finite input, reporting it and keeping the old value,
 * then stores the new one and marks the joint. The axis and the limits use different marks, and
 * named access from Describe runs through the same setters.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

namespace {
// One bad member rejects the whole limit, so a stored limit is never half updated. Only finiteness
// is tested; sign and range are not.
bool ValidLimit(const SoftJointLimit& l) {
    return std::isfinite(l.limit) && std::isfinite(l.bounciness) &&
           std::isfinite(l.contactDistance);
}
}  // namespace

CharacterJoint::CharacterJoint() : Joint(Kind::Character) {}

void CharacterJoint::SetSwingAxis(const Vector3& swingAxis) {
    if (!detail::IsFinite(swingAxis)) {
        detail::ReportRejected(*this, "CharacterJoint", "SetSwingAxis: non-finite axis");
        return;
    }
    swingAxis_ = swingAxis;
    // The axis shapes the joint's frame, which is worked out when the joint is built, hence a
    // different mark from the one the limits use.
    MarkDirty();
}

// Stamps out one setter per limit. Name is pasted into the method name and the report text, so
// LowTwistLimit yields SetLowTwistLimit and "SetLowTwistLimit: non-finite limit".
#define TARNWICK_LIMIT_SETTER(Name, field)                                                     \
    void CharacterJoint::Set##Name(const SoftJointLimit& limit) {                              \
        if (!ValidLimit(limit)) {                                                              \
            detail::ReportRejected(*this, "CharacterJoint", "Set" #Name ": non-finite limit"); \
            return;                                                                            \
        }                                                                                      \
        field = limit;                                                                         \
        MarkSettingsDirty();                                                                   \
    }
TARNWICK_LIMIT_SETTER(LowTwistLimit, lowTwistLimit_)
TARNWICK_LIMIT_SETTER(HighTwistLimit, highTwistLimit_)
TARNWICK_LIMIT_SETTER(Swing1Limit, swing1Limit_)
TARNWICK_LIMIT_SETTER(Swing2Limit, swing2Limit_)
#undef TARNWICK_LIMIT_SETTER

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& type) {
    type.Setting("swingAxis", &CharacterJoint::SwingAxis, &CharacterJoint::SetSwingAxis);
    type.Setting("lowTwistLimit", &CharacterJoint::LowTwistLimit,
                 &CharacterJoint::SetLowTwistLimit);
    type.Setting("highTwistLimit", &CharacterJoint::HighTwistLimit,
                 &CharacterJoint::SetHighTwistLimit);
    type.Setting("swing1Limit", &CharacterJoint::Swing1Limit, &CharacterJoint::SetSwing1Limit);
    type.Setting("swing2Limit", &CharacterJoint::Swing2Limit, &CharacterJoint::SetSwing2Limit);
}

}  // namespace engine
