#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/SoftJointLimit.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A ball joint with twist and swing limits, for ragdoll limbs. The body may twist about `axis`
// between the low and high twist limits, and swing the axis by up to swing 1 about `swingAxis`
// and swing 2 about the axis perpendicular to both. Limits are read and written while running.
class CharacterJoint final : public Joint {
public:
    CharacterJoint();

    // Local frame, any length; made perpendicular to the axis when the joint is built.
    const Vector3& SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& swingAxis);
    const SoftJointLimit& LowTwistLimit() const { return lowTwistLimit_; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighTwistLimit() const { return highTwistLimit_; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing1Limit() const { return swing1Limit_; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing2Limit() const { return swing2Limit_; }
    void SetSwing2Limit(const SoftJointLimit& limit);

private:
    Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
    SoftJointLimit lowTwistLimit_{-20.0f, 0.0f, 0.0f};
    SoftJointLimit highTwistLimit_{70.0f, 0.0f, 0.0f};
    SoftJointLimit swing1Limit_{40.0f, 0.0f, 0.0f};
    SoftJointLimit swing2Limit_{40.0f, 0.0f, 0.0f};

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<CharacterJoint>& type);
};

}  // namespace engine
