/*
 * Runs a list of shakes that add noise to the local pose of one object. An Add call with settings
 * creates an event with its full lifetime and random noise coordinates. OnFrame then hands a
 * living event to PlayShake, which advances it and applies its offset, or erases an expired one.
 * Events share the transform, so each builds on the pose the one before it left.
 */
#include "game/camera/ShakeCamera.h"

#include "engine/scenefile/TypeRegistry.h"

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace Tarnwick::Runtime {

void ShakeCamera::ShakeProperties::Describe(engine::TypeBuilder<ShakeProperties>& type) {
    type.Setting("target", &ShakeProperties::target);
    type.Setting("amplitude", &ShakeProperties::amplitude);
    type.Setting("frequency", &ShakeProperties::frequency).Unit("1/s");
    type.Setting("duration", &ShakeProperties::duration).Unit("s");
    type.Setting("blendOverLifetime", &ShakeProperties::blendOverLifetime);
}

// A running event is state; as a record inside the list its parts read as fields.
void ShakeCamera::ShakeEvent::Describe(engine::TypeBuilder<ShakeEvent>& type) {
    type.Setting("noise", &ShakeEvent::GetNoise, &ShakeEvent::SetNoise);
    type.Setting("duration", &ShakeEvent::GetDuration, &ShakeEvent::SetDuration).Unit("s");
    type.Setting("timeRemaining", &ShakeEvent::GetTimeRemaining, &ShakeEvent::SetTimeRemaining)
        .Unit("s");
    type.Setting("data", &ShakeEvent::GetData, &ShakeEvent::SetData);
    type.Setting("noiseOffset", &ShakeEvent::GetNoiseOffset, &ShakeEvent::SetNoiseOffset);
}

void ShakeCamera::Describe(engine::TypeBuilder<ShakeCamera>& type) {
    // The running shakes, read and replaced as a list (scenarios stage a shake this way).
    type.Setting("shakeEvents", &ShakeCamera::shakeEvents);
    // AddShakeEvent is overloaded, so the cast picks the version that takes settings;
    // AddExplosionShake below needs the same to pick its parameterless preset.
    type.Method("AddShakeEvent", static_cast<void (ShakeCamera::*)(const ShakeProperties&)>(
                                     &ShakeCamera::AddShakeEvent));
    type.Method("AddDamageShake", &ShakeCamera::AddDamageShake);
    type.Method("AddEarthquakeShake", &ShakeCamera::AddEarthquakeShake);
    type.Method("AddHitShake", &ShakeCamera::AddHitShake);
    type.Method("AddExplosionShake",
                static_cast<void (ShakeCamera::*)()>(&ShakeCamera::AddExplosionShake));
}

using engine::Mathf;
using engine::Vector3;
using Target = ShakeCamera::ShakeEvent::Target;

namespace {

// Room for a few simultaneous shakes before the list ever grows.
constexpr std::size_t RESERVED_EVENTS = 8;

// Mixes one value into the running hash. The result depends on order, so amplitude 3 with
// frequency 5 normally hashes differently from amplitude 5 with frequency 3.
void CombineHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// ---- ShakeProperties ------------------------------------------------------------------------

const ShakeCamera::ShakeProperties ShakeCamera::ShakeProperties::Empty{};

ShakeCamera::ShakeProperties::ShakeProperties(
    float amplitude, float frequency, float duration,
    std::shared_ptr<engine::AnimationCurve> blendOverLifetime, detail::ShakeEventTarget target)
    : target(target),
      amplitude(amplitude),
      frequency(frequency),
      duration(duration),
      blendOverLifetime(std::move(blendOverLifetime)) {}

std::size_t ShakeCamera::ShakeProperties::GetHashCode() const {
    std::size_t h = std::hash<std::int32_t>{}(static_cast<std::int32_t>(target));
    // Adding 0.0f turns -0.0 into +0.0; the two compare equal, so they must hash equally.
    CombineHash(h, std::hash<float>{}(amplitude + 0.0f));
    CombineHash(h, std::hash<float>{}(frequency + 0.0f));
    CombineHash(h, std::hash<float>{}(duration + 0.0f));
    // Hashes the pointer, not the keys, to match equality: two separate curves with identical keys
    // count as different.
    CombineHash(h, std::hash<const void*>{}(blendOverLifetime.get()));
    return h;
}

// ---- ShakeEvent -----------------------------------------------------------------------------

ShakeCamera::ShakeEvent::ShakeEvent(const ShakeProperties& properties)
    : duration(properties.duration), timeRemaining(properties.duration), data(properties) {
    // Random starting points keep two shakes with the same settings from tracing the same motion.
    engine::Random& random = engine::Random::Global();
    // Three separate draws, in axis order, so that a seeded run repeats exactly.
    noiseOffset.x = random.Range(0.0f, 32.0f);
    noiseOffset.y = random.Range(0.0f, 32.0f);
    noiseOffset.z = random.Range(0.0f, 32.0f);
}

void ShakeCamera::ShakeEvent::Update() {
    const float dt = engine::Time::DeltaTime();
    // Time is taken off before the envelope is read, so the first update is already one frame into
    // the lifetime, and the last can end slightly below zero.
    timeRemaining -= dt;
    // At frequency 5 and a 0.02 s frame, each coordinate advances 0.1 noise units.
    const float walk = dt * data.frequency;
    noiseOffset.x += walk;
    noiseOffset.y += walk;
    noiseOffset.z += walk;

    // One noise row per axis, so the three axes move independently; centred on zero.
    noise =
        Vector3(Mathf::PerlinNoise(noiseOffset.x, 0.0f), Mathf::PerlinNoise(noiseOffset.y, 1.0f),
                Mathf::PerlinNoise(noiseOffset.z, 2.0f)) -
        Vector3(0.5f, 0.5f, 0.5f);
    noise *= data.amplitude;

    if (data.blendOverLifetime) {
        // A zero lifetime (set by hand on a live event) reads as the end of the envelope rather
        // than dividing by zero.
        const float elapsed = duration > 0.0f ? 1.0f - timeRemaining / duration : 1.0f;
        noise *= data.blendOverLifetime->Evaluate(elapsed);
    }
}

// ---- ShakeCamera ----------------------------------------------------------------------------

ShakeCamera::ShakeCamera() {
    // Only saves early reallocations; SetShakeEvents replaces this storage with that of the list
    // it receives.
    shakeEvents.reserve(RESERVED_EVENTS);
}

void ShakeCamera::OnFrame() {
    // Newest first; removing while walking down keeps the indices still to visit valid.
    for (std::size_t i = shakeEvents.size(); i-- > 0;) {
        // Checked before the update, so an event that runs out during this frame is still applied
        // once and is erased on the next.
        if (shakeEvents[i].IsAlive()) {
            // Passes a reference into the vector, so an override of PlayShake must not add or
            // remove events while it uses it.
            PlayShake(shakeEvents[i]);
        } else {
            shakeEvents.erase(shakeEvents.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ShakeCamera::PlayShake(ShakeEvent& shakeEvent) {
    engine::Transform& transform = GetTransform();
    // Read afresh for each event, since an event handled earlier in the same frame has already
    // changed the pose.
    Vector3 position = transform.LocalPosition();
    Vector3 angles = transform.LocalEulerAngles();

    // Must run before GetNoise below, which otherwise returns the offset of the previous frame.
    shakeEvent.Update();

    const Target target = shakeEvent.GetTarget();
    if (target == Target::Position || target == Target::Both)
        position += shakeEvent.GetNoise();
    if (target == Target::Rotation || target == Target::Both)
        angles += shakeEvent.GetNoise();  // x pitch, y yaw, z roll

    transform.SetLocalPosition(position);
    transform.SetLocalRotation(engine::Quaternion::Euler(angles));
}

void ShakeCamera::AddShakeEvent(const ShakeProperties& properties) {
    shakeEvents.emplace_back(properties);
}

// Keeps the event's own remaining time and noise coordinates, so a partly run shake continues
// where it stood; the settings overload starts a new one.
void ShakeCamera::AddShakeEvent(ShakeEvent shakeEvent) {
    shakeEvents.push_back(std::move(shakeEvent));
}

void ShakeCamera::AddDamageShake() {
    AddShakeEvent(ShakeProperties(3.0f, 5.0f, 0.5f, DefaultCurve(), Target::Rotation));
}

void ShakeCamera::AddEarthquakeShake() {
    AddShakeEvent(ShakeProperties(7.0f, 7.0f, 10.0f, DefaultCurve(), Target::Rotation));
}

void ShakeCamera::AddHitShake() {
    AddShakeEvent(ShakeProperties(0.5f, 5.0f, 0.5f, DefaultCurve(), Target::Rotation));
}

void ShakeCamera::AddExplosionShake() {
    AddShakeEvent(ShakeProperties(5.0f, 7.0f, 0.5f, DefaultCurve(), Target::Rotation));
}

void ShakeCamera::AddExplosionShake(float radius, float distance, float minAmplitude,
                                    float maxAmplitude) {
    // With radius 10 and distance 4 this is 6 / 10 = 0.6; limits of 0.2 and 0.5 then give
    // amplitude 0.5. A minAmplitude above zero still shakes beyond the radius.
    const float strength = Mathf::InverseLerp(0.0f, radius, radius - distance);
    const float amplitude = Mathf::Clamp(strength, minAmplitude, maxAmplitude);
    AddShakeEvent(ShakeProperties(amplitude, 5.0f, 0.5f, DefaultCurve(), Target::Rotation));
}

// Each call builds its own curve, so changing one shake's envelope leaves the others alone, and
// two shakes from the same preset never compare equal. Key times are fractions of the lifetime:
// the peak at 0.2 comes after 0.1 s in a 0.5 s shake and after 2 s in the 10 s earthquake.
std::shared_ptr<engine::AnimationCurve> ShakeCamera::DefaultCurve() {
    constexpr float FOUR_PI = 12.566371f;
    return std::make_shared<engine::AnimationCurve>(engine::AnimationCurve{
        engine::Keyframe(0.0f, 0.0f, 0.0f, FOUR_PI),
        engine::Keyframe(0.2f, 1.0f, 0.0f, 0.0f),
        engine::Keyframe(1.0f, 0.0f, 0.0f, 0.0f),
    });
}

}  // namespace Tarnwick::Runtime
