#include "engine/animation/TwoBoneIK.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void TwoBoneIK::Solve(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                      const Vector3& hint, float weight) {
    weight = Mathf::Clamp01(weight);
    if (weight <= 0.0f)
        return;
    const Vector3 a = upper.Position();
    const Vector3 b = lower.Position();
    const Vector3 c = end.Position();
    const Quaternion endRotation = end.Rotation();
    const float upperLength = Vector3::Distance(a, b);
    const float lowerLength = Vector3::Distance(b, c);
    if (upperLength < 1e-5f || lowerLength < 1e-5f)
        return;

    const Vector3 goal = Vector3::LerpUnclamped(c, target, weight);
    const Vector3 toGoal = goal - a;
    float distance = toGoal.Magnitude();
    if (distance < 1e-5f)
        return;
    const Vector3 dir = toGoal / distance;
    // Keep a hair of bend at full stretch so the knee never locks into a degenerate plane.
    const float minReach = std::fabs(upperLength - lowerLength) + 1e-4f;
    const float maxReach = upperLength + lowerLength - 1e-4f;
    distance = Mathf::Clamp(distance, minReach, maxReach);

    // Bend direction: where the animated middle joint sticks out of the animated limb line, or
    // the hint when the animated limb is straight; then made square to the new limb line.
    const Vector3 animatedLine = (c - a).Normalized();
    Vector3 bend = (b - a) - animatedLine * Vector3::Dot(b - a, animatedLine);
    if (bend.Magnitude() < 1e-3f * upperLength)
        bend = hint;
    bend = bend - dir * Vector3::Dot(bend, dir);
    if (bend.Magnitude() < 1e-5f) {
        bend = hint - dir * Vector3::Dot(hint, dir);
        if (bend.Magnitude() < 1e-5f)
            bend = Vector3::Cross(dir, Vector3::right);
    }
    bend = bend.Normalized();

    const float cosA =
        Mathf::Clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                         (2.0f * upperLength * distance),
                     -1.0f, 1.0f);
    const float sinA = std::sqrt(Mathf::Max(0.0f, 1.0f - cosA * cosA));
    const Vector3 joint = a + dir * (upperLength * cosA) + bend * (upperLength * sinA);

    upper.SetRotation(Quaternion::FromToRotation(b - a, joint - a) * upper.Rotation());
    const Vector3 reach = a + dir * distance;
    const Vector3 jointNow = lower.Position();
    const Vector3 endNow = end.Position();
    lower.SetRotation(Quaternion::FromToRotation(endNow - jointNow, reach - jointNow) *
                      lower.Rotation());
    // The hand or foot keeps its animated orientation in the world.
    end.SetRotation(endRotation);
}

}  // namespace engine
