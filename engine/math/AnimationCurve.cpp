/*
 * Edits and samples a curve of keyframes. AddKey inserts in time order and refuses a second key at
 * the same time, and Evaluate depends on both: it finds the segment by binary search and divides
 * by its length. Between two keys the value follows a cubic Hermite curve; outside them it stays
 * at the first or last value.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool KeyBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keyList) {
    keys.reserve(keyList.size());
    for (const Keyframe& k : keyList) {
        AddKey(k);
    }
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key, KeyBefore);
    if (at != keys.end() && at->time == key.time) {
        return -1;
    }
    at = keys.insert(at, key);
    return static_cast<int>(at - keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) {
        return -1;
    }
    // Checked before the erase, so a refused move leaves the curve unchanged. The key may land at
    // another index, which is what the caller gets back.
    for (int i = 0; i < Length(); ++i) {
        if (i != index && keys[i].time == key.time) {
            return -1;
        }
    }
    keys.erase(keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        return;
    }
    keys.erase(keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (!(time > keys.front().time)) {  // before the first key, or NaN
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after time; the segment is [right - 1, right].
    auto right = std::upper_bound(keys.begin(), keys.end(), Keyframe(time, 0.0f), KeyBefore);
    // The early returns above ensure a key on both sides of time, so right is neither the first
    // key nor the end.
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) {
        return k0.value;  // a stepped segment
    }
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite weights for s from 0 to 1. Halfway they are 0.5, 0.125, 0.5 and -0.125, so values 0
    // and 10 with flat tangents give 5. Tangents are slopes per unit of time, hence the factor dt.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero below, so one key remains, with the start value.
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                          Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

}  // namespace engine
