#include "content/humanoid/HumanoidClips.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/humanoid/HumanoidSkeleton.h"
#include "engine/math/Mathf.h"

namespace content {

namespace {

using engine::AnimationClip;
using engine::HumanBodyBones;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using B = HumanBodyBones;

constexpr float TAU = 6.2831853f;
// Key rate of the baked clips: at 60 a frame of a 60 Hz game lands on a key, so a planted foot
// (the end of a chain of interpolated joints) does not wander between keys.
constexpr float KEYS_PER_SECOND = 60.0f;

// A body pose in joint terms (degrees). Flexion is forwards (thigh, arm), bend is the knee or
// elbow folding; the hips pitch leans the whole body forwards.
struct BodyPose {
    struct Leg {
        float flex = 0, knee = 0, toe = 0, roll = 0;  // toe: ankle beyond foot-level, up +
        float toesUp = 0;  // toes bent up against the foot, degrees (the ball of a heel-off foot)
    };
    struct Arm {
        float flex = 0, abduct = 6, elbow = 10;
        float wrist = 0;  // hand bent about its side axis, degrees
    };
    Vector3 hips;       // position in the root's frame; y ignored when `grounded`
    Vector3 hipsEuler;  // pitch (lean forwards +), yaw, roll
    Vector3 spine, chest, neck, head;
    Leg leg[2];  // 0 left, 1 right
    Arm arm[2];
    bool grounded = true;  // hips height from the legs, so the lower foot touches the ground
};

float GroundedHipsHeight(const BodyPose& p);

// Between two grounded poses the height follows the legs; otherwise each end's height is taken
// as it stands (explicit, or from its legs) and blended.
BodyPose Lerp(const BodyPose& a, const BodyPose& b, float t) {
    auto f = [t](float x, float y) { return x + (y - x) * t; };
    auto v = [t](const Vector3& x, const Vector3& y) { return Vector3::LerpUnclamped(x, y, t); };
    BodyPose p;
    p.hips = v(a.hips, b.hips);
    p.hipsEuler = v(a.hipsEuler, b.hipsEuler);
    p.spine = v(a.spine, b.spine);
    p.chest = v(a.chest, b.chest);
    p.neck = v(a.neck, b.neck);
    p.head = v(a.head, b.head);
    for (int s = 0; s < 2; ++s) {
        p.leg[s] = {f(a.leg[s].flex, b.leg[s].flex), f(a.leg[s].knee, b.leg[s].knee),
                    f(a.leg[s].toe, b.leg[s].toe), f(a.leg[s].roll, b.leg[s].roll),
                    f(a.leg[s].toesUp, b.leg[s].toesUp)};
        p.arm[s] = {f(a.arm[s].flex, b.arm[s].flex), f(a.arm[s].abduct, b.arm[s].abduct),
                    f(a.arm[s].elbow, b.arm[s].elbow), f(a.arm[s].wrist, b.arm[s].wrist)};
    }
    p.grounded = a.grounded && b.grounded;
    if (!p.grounded) {
        const float ya = a.grounded ? GroundedHipsHeight(a) : a.hips.y;
        const float yb = b.grounded ? GroundedHipsHeight(b) : b.hips.y;
        p.hips.y = f(ya, yb);
    }
    return p;
}

// Height of the ankle below the hip joint for a leg under hips pitched by `pitch` degrees.
float LegDrop(const BodyPose::Leg& leg, float pitch) {
    const float thigh = (pitch - leg.flex) * Mathf::Deg2Rad;
    const float shin = (pitch - leg.flex + leg.knee) * Mathf::Deg2Rad;
    return (HumanoidSkeleton::THIGH_LENGTH * std::cos(thigh) +
            HumanoidSkeleton::SHIN_LENGTH * std::cos(shin)) *
           std::cos(leg.roll * Mathf::Deg2Rad);
}

constexpr float HEEL_BACK = 0.05f;   // heel contact behind the ankle, m
constexpr float BALL_AHEAD = 0.13f;  // ball contact ahead of the ankle, m

// Ankle position (z along the travel, y up) of a foot whose sole would have its ankle at
// (flatZ, ANKLE_HEIGHT) lying flat, pitched by `pitch` degrees about the heel (toes up, pitch > 0)
// or about the ball (heel up, pitch < 0); the contact point stays where the flat foot has it.
Vector3 AnkleOnContact(float flatZ, float pitch) {
    const float h = HumanoidSkeleton::ANKLE_HEIGHT;
    const float a = std::fabs(pitch) * Mathf::Deg2Rad;
    if (pitch >= 0.0f)
        return {0.0f, h * std::cos(a) + HEEL_BACK * std::sin(a),
                flatZ + HEEL_BACK * (std::cos(a) - 1.0f) - h * std::sin(a)};
    return {0.0f, h * std::cos(a) + BALL_AHEAD * std::sin(a),
            flatZ + BALL_AHEAD * (1.0f - std::cos(a)) + h * std::sin(a)};
}

// Hips height that puts the lower foot on the ground (standing on its heel or ball when pitched).
float GroundedHipsHeight(const BodyPose& p) {
    const float pitch = p.hipsEuler.x;
    float height = 0.0f;
    for (const BodyPose::Leg& leg : p.leg)
        height = Mathf::Max(height, LegDrop(leg, pitch) + AnkleOnContact(0.0f, leg.toe).y);
    return height + HumanoidSkeleton::HIP_DROP * std::cos(pitch * Mathf::Deg2Rad);
}

// Bends a leg that would reach into the ground back above it: the ankle no lower than a foot
// lying on its side, the toes no lower than the ground. Keyed poses blended through lying and
// kneeling would otherwise sweep shins and feet through the floor.
void KeepLegsAboveGround(BodyPose& p);
// Props a hand on the floor flat instead of through it: the body rises off a wrist driven into
// the ground, and the hand bends at the wrist until its fingertips clear.
void KeepHandsAboveGround(BodyPose& p);

using PoseFunction = std::function<BodyPose(float seconds)>;

std::shared_ptr<AnimationClip> Bake(const char* name, float length, bool loop,
                                    const PoseFunction& poseAt) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    const int keys = Mathf::Max(2, static_cast<int>(std::ceil(length * KEYS_PER_SECOND)) + 1);
    std::vector<engine::PositionKey> hips;
    std::vector<std::vector<engine::RotationKey>> tracks(engine::HUMAN_BONE_COUNT);
    auto key = [&](B bone, float t, const Vector3& euler) {
        tracks[static_cast<int>(bone)].push_back({t, Quaternion::Euler(euler)});
    };
    for (int k = 0; k < keys; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
        BodyPose p = poseAt(t);
        if (p.grounded)
            p.hips.y = GroundedHipsHeight(p);
        KeepHandsAboveGround(p);
        KeepLegsAboveGround(p);
        const Vector3 h = p.hips;
        hips.push_back({t, h});
        key(B::Hips, t, p.hipsEuler);
        key(B::Spine, t, p.spine);
        key(B::Chest, t, p.chest);
        key(B::Neck, t, p.neck);
        key(B::Head, t, p.head);
        for (int s = 0; s < 2; ++s) {
            const bool left = s == 0;
            const BodyPose::Leg& leg = p.leg[s];
            // Foot level with the ground unless toe says otherwise.
            const float footPitch = p.hipsEuler.x - leg.flex + leg.knee;
            key(left ? B::LeftUpperLeg : B::RightUpperLeg, t,
                {-leg.flex, 0.0f, left ? -leg.roll : leg.roll});
            key(left ? B::LeftLowerLeg : B::RightLowerLeg, t, {leg.knee, 0.0f, 0.0f});
            key(left ? B::LeftFoot : B::RightFoot, t, {-footPitch - leg.toe, 0.0f, 0.0f});
            key(left ? B::LeftToes : B::RightToes, t, {-leg.toesUp, 0.0f, 0.0f});
            const BodyPose::Arm& arm = p.arm[s];
            key(left ? B::LeftUpperArm : B::RightUpperArm, t,
                {-arm.flex, 0.0f, left ? -arm.abduct : arm.abduct});
            key(left ? B::LeftLowerArm : B::RightLowerArm, t, {-arm.elbow, 0.0f, 0.0f});
            key(left ? B::LeftHand : B::RightHand, t, {arm.wrist, 0.0f, 0.0f});
        }
    }
    clip->SetHipsPositionTrack(std::move(hips));
    for (int b = 0; b < engine::HUMAN_BONE_COUNT; ++b) {
        if (!tracks[b].empty())
            clip->SetRotationTrack(static_cast<B>(b), std::move(tracks[b]));
    }
    return clip;
}

// Key poses at times, eased from one to the next.
struct KeyPose {
    float time;
    BodyPose pose;
};

PoseFunction Sequence(std::vector<KeyPose> keys) {
    return [keys = std::move(keys)](float t) {
        if (t <= keys.front().time)
            return keys.front().pose;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float u = Mathf::SmoothStep(0.0f, 1.0f, (t - keys[i - 1].time) / span);
                return Lerp(keys[i - 1].pose, keys[i].pose, u);
            }
        }
        return keys.back().pose;
    };
}

// --- Poses ----------------------------------------------------------------------------------

BodyPose Stand() {
    BodyPose p;
    for (int s = 0; s < 2; ++s) {
        // Soft knees: the straightening leg gives foot IK about 1.5 cm to reach down.
        p.leg[s] = {11.0f, 22.0f, 0.0f, 0.0f};
        p.arm[s] = {3.0f, 7.0f, 12.0f};
    }
    return p;
}

BodyPose Crouched() {
    BodyPose p;
    p.hipsEuler.x = 10.0f;
    p.spine = {10.0f, 0, 0};
    p.chest = {8.0f, 0, 0};
    p.head = {-22.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        p.leg[s] = {75.0f, 110.0f, 0.0f, 0.0f};
        p.arm[s] = {28.0f, 12.0f, 45.0f};
    }
    return p;
}

BodyPose Idle(float t) {
    BodyPose p = Stand();
    const float w = TAU * t / 3.0f;  // a breath every 3 s
    p.chest.x = -1.5f * std::sin(w);
    p.spine.x = 0.5f * std::sin(w);
    p.head.x = 1.0f * std::sin(w + 0.6f);
    p.head.y = 2.0f * std::sin(w * 0.5f);
    p.hips.x = 0.012f * std::sin(w * 0.5f);
    p.hipsEuler.z = -1.2f * std::sin(w * 0.5f);
    p.leg[0].knee += 2.0f * Mathf::Max(0.0f, std::sin(w * 0.5f));
    p.leg[1].knee += 2.0f * Mathf::Max(0.0f, -std::sin(w * 0.5f));
    for (int s = 0; s < 2; ++s)
        p.arm[s].flex += 1.5f * std::sin(w);
    return p;
}

// Forwards or backwards gait with planted feet. Each foot follows a path in the character's frame:
// in stance it stays put on the ground (so it moves against the travel at the root speed), rolling
// from the heel onto the sole and off over the ball of the foot; in swing it lifts and is carried
// to the next foothold. The legs reach those ankle positions by an analytic two-bone solve (knees
// forward), and the hips are as high as the legs planted on the ground allow, capped by a stance
// height that bobs in a run.
struct Gait {
    float speed;       // m/s, signed along Z
    float cycle;       // seconds per two steps
    float stance;      // share of the cycle a foot is on the ground (0..1)
    float clearance;   // ankle lift in mid-swing (m)
    float kick;        // heel kick behind the body in swing (m), for runs
    float heelStrike;  // foot pitch at touch-down, degrees (toes up +; negative: ball first)
    float toeOff;      // foot pitch at lift-off, degrees (heel up +; negative: toes up)
    float kneeMid;     // knee bend at mid-stance, degrees (sets the hips height)
    float bob;         // hips rise (m) from mid-stance to the flight phase
    float lean;        // degrees forwards
    float armSwing;
    float elbow;
    BodyPose base = Stand();
    // Direction of travel, degrees of yaw from forwards (90: to the right, -90: to the left),
    // and how far the pelvis turns towards it (the chest turns back to face forwards): side
    // steps are walked with the hips turned, the legs striding along the travel.
    float heading = 0.0f;
    float hipTurn = 0.0f;
};

// Hip joint to ankle at a knee bend of `knee` degrees.
float LegReach(float knee) {
    const float t = HumanoidSkeleton::THIGH_LENGTH;
    const float s = HumanoidSkeleton::SHIN_LENGTH;
    return std::sqrt(t * t + s * s + 2.0f * t * s * std::cos(knee * Mathf::Deg2Rad));
}

// Thigh flexion, knee bend and roll of the leg model (see Bake) that put the ankle at `target`,
// given in the hips' frame relative to the hip joint. Out of reach the leg points at it.
void SolveLeg(const Vector3& target, bool left, BodyPose::Leg& leg) {
    const float t = HumanoidSkeleton::THIGH_LENGTH;
    const float s = HumanoidSkeleton::SHIN_LENGTH;
    const float d = Mathf::Clamp(target.Magnitude(), 0.05f, t + s - 1e-4f);
    const float cosKnee = Mathf::Clamp((d * d - t * t - s * s) / (2.0f * t * s), -1.0f, 1.0f);
    const float knee = std::acos(cosKnee);
    // The bent leg in the thigh's frame: (0, a, b); rolled about Z, then flexed about X.
    const float a = -(t + s * cosKnee);
    const float b = -s * std::sin(knee);
    const float sinRoll = Mathf::Clamp(target.x / (t + s * cosKnee), -1.0f, 1.0f);
    const float roll = std::asin(sinRoll);
    const float y = a * std::cos(roll);
    float flex = std::atan2(b, y) - std::atan2(target.z, target.y);
    while (flex > Mathf::PI)
        flex -= 2.0f * Mathf::PI;
    while (flex < -Mathf::PI)
        flex += 2.0f * Mathf::PI;
    leg.flex = flex * Mathf::Rad2Deg;
    leg.knee = knee * Mathf::Rad2Deg;
    // The model rolls the right leg by +roll and the left by -roll (outwards for both).
    leg.roll = (left ? -roll : roll) * Mathf::Rad2Deg;
}

void KeepHandsAboveGround(BodyPose& p) {
    constexpr float LOWEST_WRIST = 0.03f;  // m: a hand flat on the floor
    constexpr float LOWEST_TIP = 0.01f;    // m: the fingertips
    constexpr float HAND_LENGTH = 0.16f;   // m: wrist to fingertips (the look's hand box)
    const auto& layout = HumanoidSkeleton::Layout();
    auto offset = [&](B bone) { return layout[static_cast<int>(bone)].localPosition; };
    const Quaternion hips = Quaternion::Euler(p.hipsEuler);
    const Quaternion spine = hips * Quaternion::Euler(p.spine);
    const Quaternion chest = spine * Quaternion::Euler(p.chest);
    const Vector3 chestAt = p.hips + hips * offset(B::Spine) + spine * offset(B::Chest);
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        BodyPose::Arm& arm = p.arm[s];
        const Quaternion upper =
            chest * Quaternion::Euler(-arm.flex, 0.0f, left ? -arm.abduct : arm.abduct);
        const Quaternion lower = upper * Quaternion::Euler(-arm.elbow, 0.0f, 0.0f);
        const Vector3 wrist = chestAt +
                              chest * (offset(left ? B::LeftShoulder : B::RightShoulder) +
                                       offset(left ? B::LeftUpperArm : B::RightUpperArm)) +
                              upper * offset(left ? B::LeftLowerArm : B::RightLowerArm) +
                              lower * offset(left ? B::LeftHand : B::RightHand);
        if (wrist.y < LOWEST_WRIST)
            p.hips.y += LOWEST_WRIST - wrist.y;
        const float lift = Mathf::Max(0.0f, LOWEST_WRIST - wrist.y);
        auto tip = [&](float bend) {
            return wrist.y + lift +
                   (lower * Quaternion::Euler(bend, 0.0f, 0.0f) * Vector3(0, -HAND_LENGTH, 0)).y;
        };
        // Bend whichever way lifts the fingertips sooner (a palm flat forwards or backwards).
        for (int i = 1; i <= 50 && tip(arm.wrist) < LOWEST_TIP; ++i) {
            if (tip(arm.wrist - 2.0f * i) >= LOWEST_TIP) {
                arm.wrist -= 2.0f * i;
                break;
            }
            if (tip(arm.wrist + 2.0f * i) >= LOWEST_TIP) {
                arm.wrist += 2.0f * i;
                break;
            }
        }
    }
}

void KeepLegsAboveGround(BodyPose& p) {
    constexpr float LOWEST_ANKLE = 0.06f;  // m: a foot on its side or on its top
    constexpr float LOWEST_TOES = 0.02f;   // m: the toe joint above the tip of the toes
    constexpr float LOWEST_KNEE = 0.05f;   // m: kneeling, the knee joint above the kneecap
    const Quaternion hips = Quaternion::Euler(p.hipsEuler);
    // A knee driven into the floor lifts the body instead.
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        const BodyPose::Leg& leg = p.leg[s];
        const Vector3 knee =
            p.hips + hips * (Vector3(left ? -0.09f : 0.09f, -HumanoidSkeleton::HIP_DROP, 0.0f) +
                             Quaternion::Euler(-leg.flex, 0.0f, left ? -leg.roll : leg.roll) *
                                 Vector3(0.0f, -HumanoidSkeleton::THIGH_LENGTH, 0.0f));
        if (knee.y < LOWEST_KNEE)
            p.hips.y += LOWEST_KNEE - knee.y;
    }
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        BodyPose::Leg& leg = p.leg[s];
        const Vector3 joint =
            p.hips + hips * Vector3(left ? -0.09f : 0.09f, -HumanoidSkeleton::HIP_DROP, 0.0f);
        const Quaternion thigh = Quaternion::Euler(-leg.flex, 0.0f, left ? -leg.roll : leg.roll);
        Vector3 ankle =
            joint + hips * (thigh * (Vector3(0.0f, -HumanoidSkeleton::THIGH_LENGTH, 0.0f) +
                                     Quaternion::Euler(leg.knee, 0.0f, 0.0f) *
                                         Vector3(0.0f, -HumanoidSkeleton::SHIN_LENGTH, 0.0f)));
        if (ankle.y < LOWEST_ANKLE) {
            ankle.y = LOWEST_ANKLE;
            SolveLeg(Quaternion::Inverse(hips) * (ankle - joint), left, leg);
        }
        // The foot's world pitch is `toe` (see Bake): lift the toes until the toe joint clears.
        auto toesY = [&](float toe) {
            const float a = toe * Mathf::Deg2Rad;
            return ankle.y - 0.07f * std::cos(a) + 0.13f * std::sin(a);
        };
        for (int i = 0; i < 45 && toesY(leg.toe) < LOWEST_TOES; ++i)
            leg.toe += 2.0f;
    }
}

BodyPose Stride(const Gait& g, float t) {
    BodyPose p = g.base;
    p.grounded = false;
    const float dir = g.speed >= 0.0f ? 1.0f : -1.0f;
    const float phase = t / g.cycle;
    const float w = TAU * phase;  // left foot touches down at w = 0
    // Half the ground a foot covers while planted: it lands this far ahead (behind when walking
    // backwards) of the hips and leaves as far behind.
    const float reach = 0.5f * g.speed * g.stance * g.cycle;

    // Travel axis and its right-hand side, in the character's frame.
    const float heading = g.heading * Mathf::Deg2Rad;
    const Vector3 along(std::sin(heading), 0.0f, std::cos(heading));
    const Vector3 across(std::cos(heading), 0.0f, -std::sin(heading));
    const float sway = g.hipTurn == 0.0f ? 5.0f : 2.0f;  // pelvis yaw with the steps, degrees

    p.hips = across * (0.012f * std::sin(w)) + along * (g.speed * t);
    p.hipsEuler = {g.lean * 0.3f + g.base.hipsEuler.x, g.hipTurn + sway * dir * std::cos(w),
                   2.0f * std::sin(w)};
    p.spine = {g.lean * 0.35f + g.base.spine.x, -0.4f * g.hipTurn - 0.5f * sway * dir * std::cos(w),
               -1.0f * std::sin(w)};
    p.chest = {g.lean * 0.35f + g.base.chest.x,
               -0.45f * g.hipTurn - 0.8f * sway * dir * std::cos(w), 0.0f};
    p.neck = {-g.lean * 0.3f + g.base.neck.x, -0.15f * g.hipTurn, 0};
    p.head = {-g.lean * 0.4f + g.base.head.x, 0.3f * sway * dir * std::cos(w), 0};
    const Quaternion hipsRotation = Quaternion::Euler(p.hipsEuler);
    const float hipDrop = HumanoidSkeleton::HIP_DROP;
    auto hipJoint = [&](int s) {
        return hipsRotation * Vector3(s == 0 ? -0.09f : 0.09f, -hipDrop, 0.0f);
    };

    // Ankle targets in the character's frame and whether each foot is on the ground.
    Vector3 ankle[2];
    bool planted[2];
    float toes[2];
    for (int s = 0; s < 2; ++s) {
        float u = phase + (s == 0 ? 0.0f : 0.5f);
        u -= std::floor(u);
        float pitch;
        Vector3 a;
        if (u < g.stance) {
            const float k = u / g.stance;
            const float flatZ = reach - g.speed * u * g.cycle;
            pitch = k < 0.15f   ? g.heelStrike * (1.0f - Mathf::SmoothStep(0.0f, 1.0f, k / 0.15f))
                    : k < 0.55f ? 0.0f
                                : -g.toeOff * Mathf::SmoothStep(0.0f, 1.0f, (k - 0.55f) / 0.45f);
            a = AnkleOnContact(flatZ, pitch);
            planted[s] = true;
            toes[s] = Mathf::Max(0.0f, -pitch);  // toes stay flat on the ground
        } else {
            const float k = (u - g.stance) / (1.0f - g.stance);
            const float ease = 0.5f - 0.5f * std::cos(Mathf::PI * k);
            const Vector3 off = AnkleOnContact(-reach, -g.toeOff);
            const Vector3 on = AnkleOnContact(reach, g.heelStrike);
            const float arc = std::sin(Mathf::PI * k);
            const float early = std::sin(Mathf::PI * Mathf::Min(1.0f, 1.6f * k)) * (1.0f - k);
            a.y = off.y + (on.y - off.y) * k + g.clearance * arc + g.kick * early;
            a.z = off.z + (on.z - off.z) * ease - dir * 0.5f * g.kick * early;
            pitch = -g.toeOff + (g.heelStrike + g.toeOff) * ease + 8.0f * arc;
            planted[s] = false;
            toes[s] = 0.0f;
        }
        // Each foot keeps to its own track beside the travel line, centred under its hip joint
        // (as the turned pelvis holds it, without the sway, so that a planted foot stays put).
        const Vector3 held =
            Quaternion::Euler(0.0f, g.hipTurn, 0.0f) * Vector3(s == 0 ? -0.09f : 0.09f, 0.0f, 0.0f);
        const float centre = Vector3::Dot(held, along);
        const float lateral = Mathf::Clamp(Vector3::Dot(held, across), -0.085f, 0.085f);
        // Side steps keep the feet wider apart, so that the striding legs pass each other.
        const float width = g.hipTurn == 0.0f ? 0.07f : 0.14f;
        const float track =
            (lateral >= 0.0f ? 1.0f : -1.0f) * Mathf::Max(std::fabs(lateral), width);
        ankle[s] = along * (a.z + centre + g.speed * t) + across * track;
        ankle[s].y = a.y;
        p.leg[s].toe = pitch;
        p.leg[s].toesUp = toes[s];
    }

    // Hips height: the stance height, lowered where a planted foot would be out of reach.
    float hipsY = HumanoidSkeleton::ANKLE_HEIGHT + LegReach(g.kneeMid) + hipDrop;
    if (g.bob > 0.0f) {
        // Lowest at each mid-stance, highest between the steps.
        const float midStance = 0.5f * g.stance;
        hipsY += g.bob * (0.5f - 0.5f * std::cos(2.0f * TAU * (phase - midStance)));
    }
    const float straight = LegReach(4.0f);
    for (int s = 0; s < 2; ++s) {
        if (!planted[s])
            continue;
        const Vector3 joint = hipJoint(s);
        const float dx = ankle[s].x - (p.hips.x + joint.x);
        const float dz = ankle[s].z - (p.hips.z + joint.z);
        const float room = straight * straight - dx * dx - dz * dz;
        if (room > 0.0f)
            hipsY = Mathf::Min(hipsY, ankle[s].y + std::sqrt(room) - joint.y);
    }
    p.hips.y = hipsY;

    const Quaternion toHips = Quaternion::Inverse(hipsRotation);
    for (int s = 0; s < 2; ++s) {
        const Vector3 joint =
            p.hips + hipsRotation * Vector3(s == 0 ? -0.09f : 0.09f, -hipDrop, 0.0f);
        SolveLeg(toHips * (ankle[s] - joint), s == 0, p.leg[s]);
    }

    for (int s = 0; s < 2; ++s) {
        // Arms swing against the legs: the right arm forwards as the left foot lands.
        const float side = s == 0 ? -1.0f : 1.0f;
        BodyPose::Arm& arm = p.arm[s];
        arm.flex = g.base.arm[s].flex + side * dir * g.armSwing * std::cos(w - 0.3f);
        arm.abduct = g.base.arm[s].abduct + 2.0f;
        arm.elbow =
            g.elbow + 0.5f * g.elbow * Mathf::Max(0.0f, arm.flex) / Mathf::Max(1.0f, g.armSwing);
    }
    return p;
}

BodyPose Airborne(float legFlexL, float legFlexR, float kneeL, float kneeR, float armFlex,
                  float armOut, float elbow, float lean) {
    BodyPose p;
    p.grounded = false;
    p.hipsEuler.x = lean * 0.4f;
    p.spine.x = lean * 0.3f;
    p.chest.x = lean * 0.3f;
    p.head.x = -lean * 0.5f;
    p.leg[0] = {legFlexL, kneeL, -15.0f, 0.0f};
    p.leg[1] = {legFlexR, kneeR, -15.0f, 0.0f};
    for (int s = 0; s < 2; ++s)
        p.arm[s] = {armFlex, armOut, elbow};
    p.hips.y = GroundedHipsHeight(p);
    return p;
}

BodyPose Floating(BodyPose p, float t, float amount) {
    // A little limb drift so held airborne poses are not frozen.
    const float w = TAU * t;
    for (int s = 0; s < 2; ++s) {
        p.arm[s].abduct += amount * std::sin(w + s);
        p.leg[s].knee += amount * std::sin(w * 0.5f + s * 2.0f);
    }
    return p;
}

// Lying on the belly, the head along +Z; and on the back, the feet along +Z.
BodyPose Prone() {
    BodyPose p;
    p.grounded = false;
    p.hips = {0.0f, 0.12f, 0.0f};
    p.hipsEuler = {90.0f, 0, 0};
    p.head = {-25.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        p.leg[s] = {0.0f, 5.0f, -40.0f, 4.0f};
        p.arm[s] = {-10.0f, 25.0f, 15.0f};
    }
    return p;
}

BodyPose Supine() {
    BodyPose p;
    p.grounded = false;
    p.hips = {0.0f, 0.11f, 0.0f};
    p.hipsEuler = {-90.0f, 0, 0};
    p.head = {10.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        p.leg[s] = {0.0f, 5.0f, -30.0f, 5.0f};
        p.arm[s] = {0.0f, 25.0f, 10.0f};
    }
    return p;
}

BodyPose Explicit(Vector3 hips, float pitch) {
    BodyPose p;
    p.grounded = false;
    p.hips = hips;
    p.hipsEuler.x = pitch;
    return p;
}

}  // namespace

HumanoidClips HumanoidClips::Build() {
    HumanoidClips c;
    c.idle = Bake("Idle", 3.0f, true, Idle);

    // speed, cycle, stance, clearance, kick, heel strike, toe off, knee mid-stance, bob, lean,
    // arm swing, elbow.
    const Gait walk{WALK_SPEED, 1.05f, 0.6f, 0.07f, 0.0f,  12.0f,
                    28.0f,      14.0f, 0.0f, 4.0f,  18.0f, 14.0f};
    const Gait run{RUN_SPEED, 0.7f,  0.36f, 0.16f, 0.30f, 5.0f,
                   30.0f,     38.0f, 0.05f, 10.0f, 35.0f, 80.0f};
    const Gait sprint{SPRINT_SPEED, 0.62f, 0.3f,  0.22f, 0.42f, 0.0f,
                      35.0f,        42.0f, 0.06f, 16.0f, 50.0f, 85.0f};
    const Gait walkBack{-BACK_WALK_SPEED,
                        1.15f,
                        0.62f,
                        0.06f,
                        0.0f,
                        -12.0f,
                        -8.0f,
                        14.0f,
                        0.0f,
                        -2.0f,
                        10.0f,
                        14.0f};
    const Gait runBack{-BACK_RUN_SPEED, 0.68f, 0.38f, 0.14f, 0.12f, -15.0f,
                       -5.0f,           30.0f, 0.03f, 6.0f,  20.0f, 60.0f};
    c.walk = Bake("Walk", walk.cycle, true, [walk](float t) { return Stride(walk, t); });
    c.run = Bake("Run", run.cycle, true, [run](float t) { return Stride(run, t); });
    c.sprint = Bake("Sprint", sprint.cycle, true, [sprint](float t) { return Stride(sprint, t); });
    c.walkBack =
        Bake("WalkBack", walkBack.cycle, true, [walkBack](float t) { return Stride(walkBack, t); });
    c.runBack =
        Bake("RunBack", runBack.cycle, true, [runBack](float t) { return Stride(runBack, t); });

    const BodyPose stand = Stand();
    // Side steps, walked and run with the hips turned towards the travel.
    auto strafe = [](float speed, float cycle, float stance, float clearance, float kick,
                     float kneeMid, float bob, float lean, float elbow, float heading,
                     float hipTurn, const BodyPose& base) {
        Gait g{speed,   cycle, stance, clearance, kick,  6.0f, 14.0f,
               kneeMid, bob,   lean,   8.0f,      elbow, base};
        g.heading = heading;
        g.hipTurn = hipTurn;
        return g;
    };
    const Gait rightWalk = strafe(STRAFE_WALK_SPEED, 1.0f, 0.6f, 0.07f, 0.0f, 16.0f, 0.0f, 3.0f,
                                  16.0f, 90.0f, 45.0f, stand);
    const Gait rightRun = strafe(STRAFE_RUN_SPEED, 0.68f, 0.36f, 0.15f, 0.2f, 36.0f, 0.045f, 8.0f,
                                 70.0f, 90.0f, 65.0f, stand);
    Gait leftWalk = rightWalk;
    leftWalk.heading = -90.0f;
    leftWalk.hipTurn = -45.0f;
    Gait leftRun = rightRun;
    leftRun.heading = -90.0f;
    leftRun.hipTurn = -65.0f;
    c.strafeRightWalk = Bake("StrafeRightWalk", rightWalk.cycle, true,
                             [rightWalk](float t) { return Stride(rightWalk, t); });
    c.strafeLeftWalk = Bake("StrafeLeftWalk", leftWalk.cycle, true,
                            [leftWalk](float t) { return Stride(leftWalk, t); });
    c.strafeRightRun = Bake("StrafeRightRun", rightRun.cycle, true,
                            [rightRun](float t) { return Stride(rightRun, t); });
    c.strafeLeftRun = Bake("StrafeLeftRun", leftRun.cycle, true,
                           [leftRun](float t) { return Stride(leftRun, t); });

    const BodyPose crouched = Crouched();
    c.crouchIdle = Bake("CrouchIdle", 2.5f, true, [crouched](float t) {
        BodyPose p = crouched;
        p.chest.x += 1.5f * std::sin(TAU * t / 2.5f);
        return p;
    });
    Gait crouchWalk{
        CROUCH_WALK_SPEED, 1.2f, 0.65f, 0.08f, 0.0f, 8.0f, 15.0f, 100.0f, 0.0f, 10.0f, 10.0f, 45.0f,
        crouched};
    Gait crouchBack = crouchWalk;
    crouchBack.speed = -0.8f * CROUCH_WALK_SPEED;
    crouchBack.heelStrike = -10.0f;
    crouchBack.toeOff = -5.0f;
    c.crouchWalk =
        Bake("CrouchWalk", 1.2f, true, [crouchWalk](float t) { return Stride(crouchWalk, t); });
    c.crouchWalkBack =
        Bake("CrouchWalkBack", 1.2f, true, [crouchBack](float t) { return Stride(crouchBack, t); });
    const Gait crouchRight = strafe(0.8f * CROUCH_WALK_SPEED, 1.2f, 0.65f, 0.07f, 0.0f, 100.0f,
                                    0.0f, 10.0f, 45.0f, 90.0f, 60.0f, crouched);
    Gait crouchLeft = crouchRight;
    crouchLeft.heading = -90.0f;
    crouchLeft.hipTurn = -60.0f;
    c.crouchRight = Bake("CrouchRight", crouchRight.cycle, true,
                         [crouchRight](float t) { return Stride(crouchRight, t); });
    c.crouchLeft = Bake("CrouchLeft", crouchLeft.cycle, true,
                        [crouchLeft](float t) { return Stride(crouchLeft, t); });

    const BodyPose rise = Airborne(45.0f, 20.0f, 70.0f, 35.0f, 60.0f, 18.0f, 40.0f, -4.0f);
    const BodyPose apex = Airborne(32.0f, 28.0f, 50.0f, 45.0f, 35.0f, 35.0f, 30.0f, 2.0f);
    const BodyPose fall = Airborne(15.0f, 35.0f, 20.0f, 45.0f, 20.0f, 65.0f, 20.0f, 6.0f);
    c.rise = Bake("Rise", 1.0f, true, [rise](float t) { return Floating(rise, t, 3.0f); });
    c.apex = Bake("Apex", 1.0f, true, [apex](float t) { return Floating(apex, t, 3.0f); });
    c.fall = Bake("Fall", 1.0f, true, [fall](float t) { return Floating(fall, t, 6.0f); });

    BodyPose absorb = stand;
    absorb.hipsEuler.x = 12.0f;
    absorb.spine.x = 10.0f;
    absorb.head.x = -15.0f;
    for (int s = 0; s < 2; ++s) {
        absorb.leg[s] = {50.0f, 75.0f, 0.0f, 0.0f};
        absorb.arm[s] = {25.0f, 20.0f, 35.0f};
    }
    BodyPose touch = stand;
    for (int s = 0; s < 2; ++s)
        touch.leg[s] = {20.0f, 25.0f, -10.0f, 0.0f};
    c.land = Bake("Land", 0.45f, false, Sequence({{0.0f, touch}, {0.12f, absorb}, {0.45f, stand}}));

    BodyPose load = stand;
    load.hipsEuler.x = 15.0f;
    load.spine.x = 12.0f;
    load.head.x = -20.0f;
    for (int s = 0; s < 2; ++s) {
        load.leg[s] = {55.0f, 80.0f, 0.0f, 0.0f};
        load.arm[s] = {-35.0f, 10.0f, 15.0f};
    }
    BodyPose push = stand;
    push.spine.x = -4.0f;
    for (int s = 0; s < 2; ++s) {
        push.leg[s] = {2.0f, 4.0f, -35.0f, 0.0f};
        push.arm[s] = {150.0f, 12.0f, 15.0f};
    }
    BodyPose tuck = rise;
    c.jump = Bake("Jump", 0.5f, false,
                  Sequence({{0.0f, stand}, {0.18f, load}, {0.32f, push}, {0.5f, tuck}}));

    BodyPose leap = Airborne(60.0f, -15.0f, 85.0f, 10.0f, 20.0f, 15.0f, 70.0f, 10.0f);
    leap.arm[0].flex = -40.0f;  // arms against the legs
    leap.arm[1].flex = 55.0f;
    leap.grounded = true;
    BodyPose glide = Airborne(45.0f, -5.0f, 60.0f, 50.0f, 10.0f, 25.0f, 60.0f, 6.0f);
    glide.arm[0].flex = -20.0f;
    glide.arm[1].flex = 40.0f;
    BodyPose runStart = Stride(run, 0.0f);
    runStart.hips = {};
    runStart.grounded = true;
    c.jumpMove =
        Bake("JumpMove", 0.45f, false, Sequence({{0.0f, runStart}, {0.15f, leap}, {0.45f, glide}}));

    // Get-up from the belly: push up, hands and knees, one knee, stand.
    BodyPose pushUp = Explicit({0, 0.22f, 0}, 45.0f);
    pushUp.head = {-25.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        pushUp.leg[s] = {-35.0f, 5.0f, -30.0f, 4.0f};
        pushUp.arm[s] = {45.0f, 12.0f, 5.0f};
    }
    BodyPose allFours = Explicit({0, 0.50f, 0}, 80.0f);
    allFours.head = {-45.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        allFours.leg[s] = {80.0f, 90.0f, -60.0f, 3.0f};
        allFours.arm[s] = {80.0f, 10.0f, 5.0f};
    }
    BodyPose kneel = Explicit({0, 0.55f, 0}, 10.0f);
    kneel.spine = {15.0f, 0, 0};
    kneel.head = {-15.0f, 0, 0};
    kneel.leg[0] = {90.0f, 90.0f, 0.0f, 0.0f};
    kneel.leg[1] = {-10.0f, 95.0f, -40.0f, 0.0f};
    kneel.arm[0] = {40.0f, 10.0f, 35.0f};
    kneel.arm[1] = {15.0f, 12.0f, 20.0f};
    BodyPose rising = stand;
    rising.hipsEuler.x = 8.0f;
    rising.spine.x = 6.0f;
    for (int s = 0; s < 2; ++s)
        rising.leg[s] = {25.0f, 35.0f, 0.0f, 0.0f};
    BodyPose prone = Prone();
    c.fromBelly = Bake("FromBelly", FROM_BELLY_LENGTH, false,
                       Sequence({{0.0f, prone},
                                 {0.6f, pushUp},
                                 {1.1f, allFours},
                                 {1.6f, kneel},
                                 {2.0f, rising},
                                 {FROM_BELLY_LENGTH, Idle(0.0f)}}));

    // Get-up from the back: sit up, tuck, squat onto the feet, rise.
    BodyPose sit = Explicit({0, 0.12f, 0}, -20.0f);
    sit.head = {10.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        sit.leg[s] = {70.0f, 20.0f, -20.0f, 4.0f};
        sit.arm[s] = {-40.0f, 15.0f, 0.0f};
    }
    BodyPose tucked = Explicit({0, 0.16f, 0}, 10.0f);
    tucked.spine = {15.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        tucked.leg[s] = {130.0f, 140.0f, 0.0f, 6.0f};
        tucked.arm[s] = {60.0f, 15.0f, 20.0f};
    }
    BodyPose squat = Crouched();
    squat.hipsEuler.x = 25.0f;
    squat.spine = {20.0f, 0, 0};
    squat.chest = {10.0f, 0, 0};
    squat.head = {-35.0f, 0, 0};
    for (int s = 0; s < 2; ++s) {
        squat.leg[s] = {120.0f, 130.0f, 0.0f, 4.0f};
        squat.arm[s] = {70.0f, 15.0f, 20.0f};
    }
    BodyPose halfUp = stand;
    halfUp.hipsEuler.x = 10.0f;
    halfUp.spine.x = 10.0f;
    for (int s = 0; s < 2; ++s) {
        halfUp.leg[s] = {45.0f, 60.0f, 0.0f, 0.0f};
        halfUp.arm[s] = {30.0f, 12.0f, 25.0f};
    }
    BodyPose supine = Supine();
    c.fromBack = Bake("FromBack", FROM_BACK_LENGTH, false,
                      Sequence({{0.0f, supine},
                                {0.7f, sit},
                                {1.3f, tucked},
                                {1.8f, squat},
                                {2.4f, halfUp},
                                {FROM_BACK_LENGTH, Idle(0.0f)}}));
    return c;
}

}  // namespace content
