/*
 * Holds a clip's bone rotation keys and hip position keys and samples between them, keeping the
 * first or last value outside their range. Setting a track also works out what sampling relies on:
 * the arc of each key pair, whether the bones other than the hips share key times, and the hips'
 * average travel and turn. With shared times, one LocateSharedKeys call per moment serves
 * SampleRotationAt for all those bones, which saves a search per bone. The in-place samplers take
 * the average motion back out of the hips.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// RotationTrack returns this by reference for an index out of range, so it must outlive the call.
const std::vector<RotationKey> NO_ROTATION_KEYS;

// Returns 0 before the first key and the key count at or after the last; otherwise the time lies
// between keys n - 1 and n. With keys at 0, 1 and 2 s, time 1 gives 2.
template <class Key>
std::size_t SegmentAfter(const std::vector<Key>& keys, float time) {
    // First key strictly later than time.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<std::size_t>(it - keys.begin());
}

// Heading of a rotation about the vertical. A body pitched over (lying on its face or back) has
// its forward axis near vertical; its up axis then shows the heading (reversed when face up).
float YawOf(const Quaternion& q) {
    const Vector3 f = q * Vector3::forward;
    Vector3 h(f.x, 0.0f, f.z);
    // 0.09 is 0.3 squared, so this applies when the forward axis is within about 17 degrees of the
    // vertical.
    if (h.SqrMagnitude() < 0.09f) {
        const Vector3 u = q * Vector3::up;
        const float sign = f.y < 0.0f ? 1.0f : -1.0f;
        h = Vector3(u.x, 0.0f, u.z) * sign;
    }
    // Forward along +z gives 0 degrees, along +x gives 90.
    return std::atan2(h.x, h.z) * Mathf::Rad2Deg;
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    // Where asserts are compiled out, the fallback below still keeps length_ positive for the
    // divisions in UpdateRootMotion. Its negated test catches NaN as well.
    assert(length > 0.0f && "a clip needs a positive length");
    if (!(length_ > 0.0f))
        length_ = 1.0f;
}

// Keys must be in time order, because sampling searches them by bisection. They are normalised
// before the arcs are built from them. Arc k - 1 joins keys k - 1 and k, so n keys give n - 1
// arcs.
void AnimationClip::SetRotationTrack(HumanBodyBones bone, std::vector<RotationKey> keys) {
    assert(std::is_sorted(keys.begin(), keys.end(), [](const RotationKey& a, const RotationKey& b) {
        return a.time < b.time;
    }));
    for (auto& k : keys)
        k.value.Normalize();
    std::vector<Quaternion::SlerpArc>& arcs = arcs_[static_cast<int>(bone)];
    arcs.clear();
    for (std::size_t k = 1; k < keys.size(); ++k)
        arcs.push_back(Quaternion::Arc(keys[k - 1].value, keys[k].value));
    rotationKeys_[static_cast<int>(bone)] = std::move(keys);
    // The hips alone feed the root motion and are left out of the shared key times, so a track
    // change needs just one of the two updates.
    if (bone == HumanBodyBones::Hips)
        UpdateRootMotion();
    else
        UpdateSharedKeyTimes();
}

// Compares each track with the first non-empty one, leaving out empty tracks and the hips. If
// there is none, keyTimesBone_ stays -1 and the times count as shared.
void AnimationClip::UpdateSharedKeyTimes() {
    sharesKeyTimes_ = true;
    keyTimesBone_ = -1;
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (b == static_cast<int>(HumanBodyBones::Hips) || rotationKeys_[b].empty())
            continue;
        if (keyTimesBone_ < 0) {
            keyTimesBone_ = b;
            continue;
        }
        const auto& reference = rotationKeys_[keyTimesBone_];
        const auto& keys = rotationKeys_[b];
        // The same float bits: a search on one track then finds the same key on the other.
        bool same = keys.size() == reference.size();
        for (std::size_t k = 0; same && k < keys.size(); ++k)
            same = std::bit_cast<std::uint32_t>(keys[k].time) ==
                   std::bit_cast<std::uint32_t>(reference[k].time);
        if (!same) {
            sharesKeyTimes_ = false;
            return;
        }
    }
}

void AnimationClip::SetHipsPositionTrack(std::vector<PositionKey> keys) {
    assert(std::is_sorted(keys.begin(), keys.end(), [](const PositionKey& a, const PositionKey& b) {
        return a.time < b.time;
    }));
    hipsKeys_ = std::move(keys);
    UpdateRootMotion();
}

const std::vector<RotationKey>& AnimationClip::RotationTrack(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < HUMAN_BONE_COUNT ? rotationKeys_[i] : NO_ROTATION_KEYS;
}

Quaternion AnimationClip::SampleRotation(HumanBodyBones bone, float time) const {
    const auto& keys = rotationKeys_[static_cast<int>(bone)];
    if (keys.empty())
        return Quaternion::identity;
    const std::size_t after = SegmentAfter(keys, time);
    if (after == 0)
        return keys.front().value;
    if (after >= keys.size())
        return keys.back().value;
    const RotationKey& a = keys[after - 1];
    const RotationKey& b = keys[after];
    // Keys at 1 s and 3 s sampled at 1.5 s give a fraction of 0.25.
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 0.0f;
    return Quaternion::Slerp(a.value, b.value, t);
}

// Valid only while the key times are shared. With no keyed bone besides the hips it returns a
// default position, which does no harm: SampleRotationAt answers identity for an empty track
// before looking at it.
AnimationClip::KeyPosition AnimationClip::LocateSharedKeys(float time) const {
    assert(sharesKeyTimes_);
    KeyPosition position;
    if (keyTimesBone_ < 0)
        return position;
    // As SampleRotation places it.
    const auto& keys = rotationKeys_[keyTimesBone_];
    position.after = SegmentAfter(keys, time);
    if (position.after == 0 || position.after >= keys.size())
        return position;
    const RotationKey& a = keys[position.after - 1];
    const RotationKey& b = keys[position.after];
    const float span = b.time - a.time;
    position.fraction = span > 0.0f ? (time - a.time) / span : 0.0f;
    return position;
}

// `position` must come from this clip's LocateSharedKeys with the tracks unchanged since, because
// it indexes both the keys and the arcs.
Quaternion AnimationClip::SampleRotationAt(HumanBodyBones bone, const KeyPosition& position) const {
    assert(sharesKeyTimes_ && bone != HumanBodyBones::Hips);
    const auto& keys = rotationKeys_[static_cast<int>(bone)];
    if (keys.empty())
        return Quaternion::identity;
    if (position.after == 0)
        return keys.front().value;
    if (position.after >= keys.size())
        return keys.back().value;
    // Quaternion::Slerp(a, b, fraction) with the pair's arc worked out when the track was set.
    return Quaternion::SlerpUnclamped(keys[position.after - 1].value, keys[position.after].value,
                                      arcs_[static_cast<int>(bone)][position.after - 1],
                                      Mathf::Clamp01(position.fraction));
}

Vector3 AnimationClip::SampleHipsPosition(float time) const {
    if (hipsKeys_.empty())
        return Vector3::zero;
    const std::size_t after = SegmentAfter(hipsKeys_, time);
    if (after == 0)
        return hipsKeys_.front().value;
    if (after >= hipsKeys_.size())
        return hipsKeys_.back().value;
    const PositionKey& a = hipsKeys_[after - 1];
    const PositionKey& b = hipsKeys_[after];
    const float span = b.time - a.time;
    // The time is at or after a and before b here, so the fraction stays within 0 to 1 and the
    // lerp needs no clamp.
    const float t = span > 0.0f ? (time - a.time) / span : 0.0f;
    return Vector3::LerpUnclamped(a.value, b.value, t);
}

// The clamp matters because samples stop at the last key while velocity times time would keep
// growing. Hips that move evenly from z = 0 to 3 in 2 s have a velocity of 1.5; at 1 s the sample
// 1.5 less 1.5 leaves z = 0.
Vector3 AnimationClip::SampleHipsPositionInPlace(float time) const {
    const float t = Mathf::Clamp(time, 0.0f, length_);
    return SampleHipsPosition(t) - rootVelocity_ * t;
}

Quaternion AnimationClip::SampleHipsRotationInPlace(float time) const {
    const float t = Mathf::Clamp(time, 0.0f, length_);
    const Quaternion q = SampleRotation(HumanBodyBones::Hips, t);
    if (rootYawRate_ == 0.0f)
        return q;
    // Multiplied from the left, so the turn is undone about the clip's vertical and not about the
    // hips' own, possibly tilted, up axis.
    return Quaternion::AngleAxis(-rootYawRate_ * t, Vector3::up) * q;
}

// Recomputes both values from zero after either hips track is set, so the order of setting them
// does not matter. A track with fewer than two keys contributes no motion.
void AnimationClip::UpdateRootMotion() {
    rootVelocity_ = Vector3::zero;
    rootYawRate_ = 0.0f;
    if (hipsKeys_.size() >= 2) {
        Vector3 travel = SampleHipsPosition(length_) - SampleHipsPosition(0.0f);
        // Height changes stay in the pose; only travel over the ground counts as root motion.
        travel.y = 0.0f;
        rootVelocity_ = travel / length_;
    }
    const auto& rot = rotationKeys_[static_cast<int>(HumanBodyBones::Hips)];
    if (rot.size() >= 2) {
        // Unwrapped yaw change from key to key, so a full turn is not read as none.
        float total = 0.0f;
        float previous = YawOf(SampleRotation(HumanBodyBones::Hips, 0.0f));
        for (const RotationKey& k : rot) {
            // Keys at or before 0 are already accounted for by the starting sample.
            if (k.time <= 0.0f)
                continue;
            const float yaw = YawOf(k.value);
            // Needs less than half a turn between neighbouring keys. Yaws of 0, 120, 240 and 360
            // add up to 360, while comparing just the ends would give 0.
            total += Mathf::DeltaAngle(previous, yaw);
            previous = yaw;
            if (k.time >= length_)
                break;
        }
        rootYawRate_ = total / length_;
    }
}

}  // namespace engine
