/*
 * Stores a hinge's spring settings, marking the joint's settings dirty on each accepted change,
 * and reads angle and speed from the joint's state, converted from radians to degrees.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

HingeJoint::HingeJoint() : Joint(Kind::Hinge) {}

void HingeJoint::SetUseSpring(bool useSpring) {
    useSpring_ = useSpring;
    MarkSettingsDirty();
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    // Rejects the whole struct on one bad field, so the previous spring stays and nothing is
    // marked dirty; targetPosition may be negative.
    if (!std::isfinite(spring.spring) || !std::isfinite(spring.damper) ||
        !std::isfinite(spring.targetPosition) || spring.spring < 0 || spring.damper < 0) {
        detail::ReportRejected(*this, "HingeJoint",
                               "SetSpring: spring and damper must be finite and >= 0");
        return;
    }
    spring_ = spring;
    MarkSettingsDirty();
}

float HingeJoint::Angle() const {
    // Without a state this gives 0, the same as a hinge at angle zero; π/2 gives 90.
    return State() ? detail::HingeAngle(*State()) * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint::Velocity() const {
    return State() ? detail::HingeSpeed(*State()) * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint::Describe(TypeBuilder<HingeJoint>& type) {
    type.Setting("useSpring", &HingeJoint::UseSpring, &HingeJoint::SetUseSpring);
    type.Setting("spring", &HingeJoint::Spring, &HingeJoint::SetSpring);
    // Registered with a getter alone, unlike the settings above, which pair one with a setter.
    type.State("angle", [](const HingeJoint& h) { return h.Angle(); });
}

}  // namespace engine
