/*
 * Runs the shake component inside a small engine world: tests queue shake events, step frames of
 * 1/60 s, then compare the event list and the object's local pose with expected values. The
 * fixture seeds the global random generator and steps once before each test body, so random draws
 * repeat from run to run. Events advance only when a frame runs, so tests that check presets or
 * fall-off read them straight after adding, while still untouched. Other tests cover the default
 * curve, value equality, the shared instance and allocation-free updates.
 */
#include "game/camera/ShakeCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using Tarnwick::Runtime::ShakeCamera;
using Props = ShakeCamera::ShakeProperties;
using Target = ShakeCamera::ShakeEvent::Target;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Notes which event each PlayShake call advanced (by amplitude), then lets the base apply it.
struct RecordingShake : ShakeCamera {
    // One entry per call, in call order across all frames; it is not cleared between steps.
    std::vector<float> played;
    void PlayShake(ShakeEvent& shakeEvent) override {
        played.push_back(shakeEvent.GetData().amplitude);
        ShakeCamera::PlayShake(shakeEvent);
    }
};

struct ShakeCameraTest : ::testing::Test {
    World world;
    // Members are initialised in declaration order, so `world` has to stay above this one: Create
    // is passed no world and needs one to exist.
    SceneObject& cameraObject = SceneObject::Create("Camera");

    ShakeCameraTest() {
        // Seeding happens before a test adds its shakes, so whatever they draw from the global
        // generator is the same in every run.
        Random::Global().InitState(7);
        world.Step(FRAME);
    }
};

// One angle in degrees for the whole turn between the two poses, not a per-axis value, so callers
// must compare it with a bound on the combined turn.
float LargestAngleOffset(const Quaternion& from, const Quaternion& to) {
    return Quaternion::Angle(from, to);
}

}  // namespace

TEST_F(ShakeCameraTest, ZeroDurationIsRemovedOnItsFirstFrameWithoutTouchingTheObject) {
    auto& shake = cameraObject.AddComponent<ShakeCamera>();
    // A pose away from zero and identity also exposes code that resets the object instead of
    // leaving it alone.
    cameraObject.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    const Quaternion pose = Quaternion::Euler(10.0f, 20.0f, 0.0f);
    cameraObject.GetTransform().SetLocalRotation(pose);

    // Both targets at full amplitude: a single applied sample would break one of the exact
    // comparisons below.
    shake.AddShakeEvent(Props(5.0f, 5.0f, 0.0f, ShakeCamera::DefaultCurve(), Target::Both));
    world.Step(FRAME);

    EXPECT_TRUE(shake.GetShakeEvents().empty());
    EXPECT_EQ(cameraObject.GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cameraObject.GetTransform().LocalRotation(), pose);
}

TEST_F(ShakeCameraTest, EventsAddedTogetherArePlayedNewestFirst) {
    auto& shake = cameraObject.AddComponent<RecordingShake>();
    // The distinct amplitudes serve as labels, and both events outlast the two frames stepped,
    // which gives two entries per frame.
    shake.AddShakeEvent(Props(1.0f, 5.0f, 0.5f, ShakeCamera::DefaultCurve(), Target::Position));
    shake.AddShakeEvent(Props(2.0f, 5.0f, 0.5f, ShakeCamera::DefaultCurve(), Target::Position));
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(shake.played, (std::vector<float>{2.0f, 1.0f, 2.0f, 1.0f}));
}

TEST_F(ShakeCameraTest, PresetsCarryTheirSettingsAndAFreshEnvelope) {
    struct Case {
        const char* name;
        // AddExplosionShake also has a four-argument form; this pointer type picks the overload
        // without arguments.
        void (ShakeCamera::*add)();
        float amplitude, frequency, duration;
    };
    const Case cases[] = {
        {"damage", &ShakeCamera::AddDamageShake, 3.0f, 5.0f, 0.5f},
        {"earthquake", &ShakeCamera::AddEarthquakeShake, 7.0f, 7.0f, 10.0f},
        {"hit", &ShakeCamera::AddHitShake, 0.5f, 5.0f, 0.5f},
        {"explosion", &ShakeCamera::AddExplosionShake, 5.0f, 7.0f, 0.5f},
    };
    auto& shake = cameraObject.AddComponent<ShakeCamera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (shake.*c.add)();
        // Adding appends, so the last event is the one just made. No frame is stepped in this
        // loop, which is why its remaining time still equals its full duration.
        const ShakeCamera::ShakeEvent& e = shake.GetShakeEvents().back();
        EXPECT_EQ(e.GetTarget(), Target::Rotation);
        EXPECT_EQ(e.GetData().amplitude, c.amplitude);
        EXPECT_EQ(e.GetData().frequency, c.frequency);
        EXPECT_EQ(e.GetDuration(), c.duration);
        EXPECT_EQ(e.GetTimeRemaining(), c.duration);
        ASSERT_NE(e.GetData().blendOverLifetime, nullptr);
        // Dereferenced on purpose: this compares the keys, while the check after the loop compares
        // the pointers.
        EXPECT_EQ(*e.GetData().blendOverLifetime, *ShakeCamera::DefaultCurve());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e.GetNoiseOffset()[axis], 0.0f);
            EXPECT_LE(e.GetNoiseOffset()[axis], 32.0f);
        }
    }
    // Every preset call builds its own curve, so the records differ by the curve's identity.
    EXPECT_NE(shake.GetShakeEvents()[0].GetData().blendOverLifetime,
              shake.GetShakeEvents()[2].GetData().blendOverLifetime);
}

TEST_F(ShakeCameraTest, ExplosionAmplitudeFallsOffWithDistanceWithinItsBounds) {
    struct Case {
        float radius, distance, minAmplitude, maxAmplitude, expected;
    };
    // Inside the radius the expected amplitude is the share of the radius left: (10 - 2) / 10 =
    // 0.8. The bounds then apply, so 1.0 at the centre becomes 0.5 in the third case.
    const Case cases[] = {
        {10.0f, 2.0f, 0.1f, 1.0f, 0.8f},   // inside the radius
        {10.0f, 12.0f, 0.1f, 1.0f, 0.1f},  // beyond it: the minimum
        {10.0f, 0.0f, 0.1f, 0.5f, 0.5f},   // at the centre, capped by the maximum
        {0.0f, 3.0f, 0.2f, 1.0f, 0.2f},    // no radius: no fall-off span, the minimum
    };
    auto& shake = cameraObject.AddComponent<ShakeCamera>();
    for (const Case& c : cases) {
        shake.AddExplosionShake(c.radius, c.distance, c.minAmplitude, c.maxAmplitude);
        const ShakeCamera::ShakeEvent& e = shake.GetShakeEvents().back();
        EXPECT_FLOAT_EQ(e.GetData().amplitude, c.expected) << c.radius << " " << c.distance;
        EXPECT_EQ(e.GetData().frequency, 5.0f);
        EXPECT_EQ(e.GetDuration(), 0.5f);
        EXPECT_EQ(e.GetTarget(), Target::Rotation);
    }
}

TEST_F(ShakeCameraTest, DamageShakeStaysWithinHalfItsAmplitudeAndEndsAfterItsDuration) {
    auto& shake = cameraObject.AddComponent<ShakeCamera>();
    shake.AddDamageShake();
    Quaternion before = cameraObject.GetTransform().LocalRotation();
    bool moved = false;
    int frames = 0;
    // The frame cap keeps a shake that never ends from hanging the test; the count check below
    // then fails instead.
    while (!shake.GetShakeEvents().empty() && frames < 100) {
        world.Step(FRAME);
        ++frames;
        // The step may have removed the last event, and front() on an empty list is undefined.
        if (shake.GetShakeEvents().empty())
            break;
        const Vector3 noise = shake.GetShakeEvents().front().GetNoise();
        // Half of the damage preset's amplitude: 3 * 0.5 = 1.5, plus a little for rounding.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(noise[axis]), 1.5f + 1e-4f);
        const Quaternion after = cameraObject.GetTransform().LocalRotation();
        // Three Euler steps of at most 1.5 degrees each turn the object by at most their sum.
        EXPECT_LE(LargestAngleOffset(before, after), 4.5f + 1e-3f);
        // The limits above would also hold for a shake that does nothing, so at least one real
        // turn is required.
        moved = moved || after != before;
        // The bound is on the change per frame, not on the distance from the starting pose.
        before = after;
    }
    EXPECT_TRUE(moved);
    // 0.5 s at 60 frames/s: alive for 30 frames (give or take float rounding), removed on the next.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(cameraObject.GetTransform().LocalPosition(), Vector3::zero);
}

TEST_F(ShakeCameraTest, EachTargetMovesOnlyItsPartOfThePose) {
    struct Case {
        Target target;
        bool position, rotation;
    };
    const Case cases[] = {{Target::None, false, false},
                          {Target::Position, true, false},
                          {Target::Rotation, false, true},
                          {Target::Both, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        // A new object per case starts at zero and identity, so any difference comes from that
        // case's target alone.
        SceneObject& object = SceneObject::Create("Shaken");
        auto& shake = object.AddComponent<ShakeCamera>();
        // No envelope: full strength from the first frame.
        shake.AddShakeEvent(Props(4.0f, 3.0f, 1.0f, nullptr, c.target));
        world.Step(FRAME);
        EXPECT_EQ(object.GetTransform().LocalPosition() != Vector3::zero, c.position);
        EXPECT_EQ(object.GetTransform().LocalRotation() != Quaternion::identity, c.rotation);
        // Holds for Target::None too: the event still produces noise, it just isn't applied to the
        // pose.
        EXPECT_NE(shake.GetShakeEvents().front().GetNoise(), Vector3::zero);
        Destroy(&object);
    }
}

TEST_F(ShakeCameraTest, DefaultCurveRisesToFullStrengthAtOneFifthAndFadesOut) {
    const auto curve = ShakeCamera::DefaultCurve();
    ASSERT_EQ(curve->Length(), 3);
    EXPECT_EQ(curve->keys[0], Keyframe(0.0f, 0.0f, 0.0f, 12.566371f));
    EXPECT_EQ(curve->keys[1], Keyframe(0.2f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(curve->keys[2], Keyframe(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(curve->Evaluate(0.2f), 1.0f);
    // On a cubic Hermite segment, this start tangent gives about 0.51 at 0.05, a flat one only
    // about 0.16.
    EXPECT_GT(curve->Evaluate(0.05f), 0.4f);  // the steep start
    // Times outside the keys take the value of the nearest end key, which is 0 on both sides.
    EXPECT_FLOAT_EQ(curve->Evaluate(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(-1.0f), 0.0f);
    // A steep start tangent can push a segment above its end key, so the whole range is sampled
    // for overshoot.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        EXPECT_LE(curve->Evaluate(t), 1.0f + 1e-5f) << t;
    EXPECT_NE(ShakeCamera::DefaultCurve(), curve);  // a new curve every time
}

TEST_F(ShakeCameraTest, PropertiesCompareByValueAndTheCurveByIdentity) {
    const auto curve = ShakeCamera::DefaultCurve();
    const Props a(3.0f, 5.0f, 0.5f, curve, Target::Rotation);
    EXPECT_EQ(a, Props(3.0f, 5.0f, 0.5f, curve, Target::Rotation));
    EXPECT_EQ(a.GetHashCode(), Props(3.0f, 5.0f, 0.5f, curve, Target::Rotation).GetHashCode());
    // Same keys but another curve object, so the records differ.
    EXPECT_NE(a, Props(3.0f, 5.0f, 0.5f, ShakeCamera::DefaultCurve(), Target::Rotation));
    EXPECT_NE(a, Props(3.0f, 5.0f, 0.5f, curve, Target::Both));
    EXPECT_NE(a, Props(3.0f, 5.0f, 0.6f, curve, Target::Rotation));
    EXPECT_EQ(Props::Empty, Props(0.0f, 0.0f, 0.0f, nullptr, Target::Position));
}

TEST_F(ShakeCameraTest, WithoutOneInTheSceneTheFirstCallCreatesAKeptInstance) {
    ShakeCamera* shake = ShakeCamera::Instance();
    ASSERT_NE(shake, nullptr);
    shake->AddDamageShake();
    EXPECT_EQ(shake->GetSceneObject().Name(), "[Singleton] ShakeCamera");
    EXPECT_EQ(shake->GetSceneObject().GetScene(), &world.Scenes().PersistentScene());
    EXPECT_EQ(ShakeCamera::Instance(), shake);
    // The shake lasts 0.5 s, so after one frame it must still be listed on the created instance.
    world.Step(FRAME);
    EXPECT_EQ(shake->GetShakeEvents().size(), 1u);
}

TEST_F(ShakeCameraTest, AnInstanceInTheSceneIsFoundAndNotMoved) {
    auto& placed = cameraObject.AddComponent<ShakeCamera>();
    EXPECT_EQ(ShakeCamera::Instance(), &placed);
    EXPECT_EQ(placed.GetSceneObject().GetScene(), &world.Scenes().ActiveScene());
}

TEST_F(ShakeCameraTest, RunningAndDroppingShakesAllocatesNothing) {
    auto& shake = cameraObject.AddComponent<ShakeCamera>();
    shake.AddDamageShake();
    shake.AddHitShake();
    shake.AddEarthquakeShake();
    // Counting starts after the adds, because each preset builds a curve.
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 60; ++i)  // a second: the two short shakes end and are dropped
        shake.OnFrame();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
    EXPECT_EQ(shake.GetShakeEvents().size(), 1u);
}
