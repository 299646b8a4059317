#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value units per time unit); an infinite
// tangent on either side of a segment makes the segment a step that holds the left value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    constexpr bool operator==(const Keyframe& o) const {
        return time == o.time && value == o.value && inTangent == o.inTangent &&
               outTangent == o.outTangent;
    }
    constexpr bool operator!=(const Keyframe& o) const { return !(*this == o); }
};

// A keyframed float curve: cubic Hermite between neighbouring keys (out-tangent of the left
// key, in-tangent of the right key), held at the first / last value outside the keyed range.
// An empty curve evaluates to 0. Keys are kept sorted by time, no two at the same time.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyList);

    // Inserts a key at its place by time; returns its index, or -1 (nothing added) when a key
    // already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key index (re-sorting when its time moved); returns its new index, or -1 when
    // the index is out of range or another key sits at the new time.
    int MoveKey(int index, const Keyframe& key);
    // Removes key index; out-of-range indices are ignored.
    void RemoveKey(int index);
    int Length() const { return static_cast<int>(keys.size()); }

    // Curve value at time. Does not allocate.
    float Evaluate(float time) const;

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A single key: value everywhere.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // S-curve with flat tangents from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    bool operator==(const AnimationCurve& o) const { return keys == o.keys; }
    bool operator!=(const AnimationCurve& o) const { return !(*this == o); }
};

}  // namespace engine
