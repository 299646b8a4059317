#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One key of a bone's local rotation track (time in seconds from the clip start).
struct RotationKey {
    float time = 0.0f;
    Quaternion value;
    friend bool operator==(const RotationKey&, const RotationKey&) = default;
};

// One key of the hips position track, in the animated object's frame (metres).
struct PositionKey {
    float time = 0.0f;
    Vector3 value;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

// A keyframed humanoid motion: per-bone local rotation tracks (relative to the skeleton's rest
// pose), a hips position track, a length and a loop flag. Tracks are sampled with spherical
// (rotations) and linear (positions) interpolation between keys, held at the ends.
//
// Root motion: the hips' horizontal travel and yaw over the clip, taken as a steady rate (the
// start-to-end change divided by the length), is the motion of the whole character. That trend is
// removed from the sampled hips pose, so the body stays above the object while the object
// moves; sway and bob stay in the pose.
class AnimationClip {
public:
    AnimationClip() = default;
    // length in seconds (must be > 0).
    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }

    // Keys must be sorted by time; an empty list removes the track.
    void SetRotationTrack(HumanBodyBones bone, std::vector<RotationKey> keys);
    void SetHipsPositionTrack(std::vector<PositionKey> keys);
    bool HasRotationTrack(HumanBodyBones bone) const {
        return !rotationKeys_[static_cast<int>(bone)].empty();
    }
    bool HasHipsPositionTrack() const { return !hipsKeys_.empty(); }
    const std::vector<RotationKey>& RotationTrack(HumanBodyBones bone) const;
    const std::vector<PositionKey>& HipsPositionTrack() const { return hipsKeys_; }

    // Local rotation of `bone` at `time` seconds (clamped to the clip); identity without a track.
    Quaternion SampleRotation(HumanBodyBones bone, float time) const;
    // Where a time falls among a track's keys: the first key later than it, and the fraction of
    // the way from the key before.
    struct KeyPosition {
        std::size_t after = 0;
        float fraction = 0.0f;
    };
    // True when every rotation track but the hips' has keys at the same times (baked clips do):
    // one search then places a time for all of them.
    bool SharesKeyTimes() const { return sharesKeyTimes_; }
    // Where `time` falls among the shared key times (SharesKeyTimes only).
    KeyPosition LocateSharedKeys(float time) const;
    // SampleRotation(bone, time) for a bone other than the hips, `position` being where that
    // time falls (LocateSharedKeys): the same rotation, bit for bit, without searching again.
    Quaternion SampleRotationAt(HumanBodyBones bone, const KeyPosition& position) const;
    // Hips position at `time` as keyed (root motion included).
    Vector3 SampleHipsPosition(float time) const;
    // Hips position and rotation at `time` with the root-motion trend taken out.
    Vector3 SampleHipsPositionInPlace(float time) const;
    Quaternion SampleHipsRotationInPlace(float time) const;

    // Root motion: horizontal velocity in the object's frame (m/s, y = 0) and yaw rate (deg/s,
    // positive turns right).
    const Vector3& RootVelocity() const { return rootVelocity_; }
    float RootYawRate() const { return rootYawRate_; }
    // Horizontal root speed (m/s).
    float RootSpeed() const { return rootVelocity_.Magnitude(); }

private:
    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::array<std::vector<RotationKey>, HUMAN_BONE_COUNT> rotationKeys_{};
    std::vector<PositionKey> hipsKeys_;
    Vector3 rootVelocity_;
    float rootYawRate_ = 0.0f;
    bool sharesKeyTimes_ = true;
    // Per rotation track, for each pair of neighbouring keys, the part of the slerp that does
    // not depend on the blend fraction (an acos and a sin a sample), worked out when the track
    // is set; SampleRotationAt finishes the slerp with it.
    std::array<std::vector<Quaternion::SlerpArc>, HUMAN_BONE_COUNT> arcs_{};
    int keyTimesBone_ = -1;  // a bone whose track holds the shared key times (-1: none)

    void UpdateRootMotion();
    void UpdateSharedKeyTimes();
};

}  // namespace engine
