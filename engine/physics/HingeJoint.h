#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/JointSpring.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A hinge about `axis` through the anchor; with the spring on, it drives the hinge angle
// towards spring.targetPosition (degrees from the rest pose).
class HingeJoint final : public Joint {
public:
    HingeJoint();

    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool useSpring);
    const JointSpring& Spring() const { return spring_; }
    void SetSpring(const JointSpring& spring);
    // Current hinge angle from the rest pose, degrees; 0 before the first step.
    float Angle() const;
    // Current angular speed about the axis, degrees per second.
    float Velocity() const;

private:
    bool useSpring_ = false;
    JointSpring spring_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<HingeJoint>& type);
};

}  // namespace engine
