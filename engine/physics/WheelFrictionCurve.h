#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// Tyre grip by slip: rises from 0 to the extremum, falls to the asymptote and stays there. The
// value is a friction coefficient (grip force = value * stiffness * load on the wheel). Slip is
// dimensionless: (wheel surface speed - ground speed) / max(|ground speed|, 1 m/s) forwards,
// sideways speed / max(|forward speed|, 1 m/s) sideways. Below the extremum slip the tyre holds
// (it does not creep on a slope).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    // Multiplies the whole curve; 0 = no grip.
    float stiffness = 1.0f;

    // Value of the curve (without stiffness) at |slip|.
    float Evaluate(float slip) const;

    friend bool operator==(const WheelFrictionCurve&, const WheelFrictionCurve&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<WheelFrictionCurve>& type);
};

}  // namespace engine
