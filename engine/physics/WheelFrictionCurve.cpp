/*
 * Computes a tyre's friction coefficient from its slip in three pieces: a straight rise, a smooth
 * fall and a flat tail.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (s <= extremumSlip) {
        // With an extremumSlip of 0 the peak applies at once, which avoids 0 / 0.
        return extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    }
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) {
        return asymptoteValue;
    }
    // Here s lies strictly between the two slips, so the divisor is positive. With the defaults,
    // slip 0.6 gives t 0.5, k 0.5 and a result of 0.75.
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Smooth fall from the extremum to the asymptote.
    const float k = t * t * (3.0f - 2.0f * t);
    return extremumValue + (asymptoteValue - extremumValue) * k;
}

void WheelFrictionCurve::Describe(TypeBuilder<WheelFrictionCurve>& type) {
    type.Setting("extremumSlip", &WheelFrictionCurve::extremumSlip);
    type.Setting("extremumValue", &WheelFrictionCurve::extremumValue);
    type.Setting("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    type.Setting("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    type.Setting("stiffness", &WheelFrictionCurve::stiffness);
}

}  // namespace engine
