#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeBuilderFwd.h"
#include "game/utility/Singleton.h"

namespace Tarnwick::Runtime {

namespace detail {
// Declared ahead of the classes so that the settings record can name it before the event class
// is complete; spelled ShakeCamera::ShakeEvent::Target everywhere else.
TARNWICK_ENUM(ShakeEventTarget, std::int32_t, None = 0, Position = 1, Rotation = 2, Both = 3)
}  // namespace detail

// Shakes the object it sits on (the camera, or an object between the camera and its parent) with
// smooth noise. Every running shake event adds its own offset to the local position, the local
// rotation or both, every frame, on top of whatever pose the object has at that moment. One per
// scene, reached through Instance(); when a scene has none, the first call creates one on an empty
// object that outlives scene loads (and shakes nothing visible).
class ShakeCamera : public Tarnwick::Utility::Singleton<ShakeCamera> {
public:
    // The settings of one shake. Embedded in another component's settings, every field is a
    // per-scene value.
    struct ShakeProperties {
        // What the shake moves.
        detail::ShakeEventTarget target = detail::ShakeEventTarget::Position;
        // Offset scale: before the envelope each axis moves within +-amplitude/2 (metres for
        // position, degrees for rotation).
        float amplitude = 0.0f;
        // Noise units walked per second; higher is a faster, more jittery shake.
        float frequency = 0.0f;
        // Lifetime in seconds; 0 or less ends the shake on its first frame, untouched.
        float duration = 0.0f;
        // Envelope over the lifetime (evaluated at 0 at the start, 1 at the end). Shared, and
        // compared by identity. Without one the shake runs at full strength.
        std::shared_ptr<engine::AnimationCurve> blendOverLifetime;

        ShakeProperties() = default;
        ShakeProperties(float amplitude, float frequency, float duration,
                        std::shared_ptr<engine::AnimationCurve> blendOverLifetime,
                        detail::ShakeEventTarget target);

        static const ShakeProperties Empty;

        detail::ShakeEventTarget GetTarget() const { return target; }
        void SetTarget(detail::ShakeEventTarget value) { target = value; }
        float GetAmplitude() const { return amplitude; }
        void SetAmplitude(float value) { amplitude = value; }
        float GetFrequency() const { return frequency; }
        void SetFrequency(float value) { frequency = value; }
        float GetDuration() const { return duration; }
        void SetDuration(float value) { duration = value; }
        const std::shared_ptr<engine::AnimationCurve>& GetBlendOverLifetime() const {
            return blendOverLifetime;
        }
        void SetBlendOverLifetime(std::shared_ptr<engine::AnimationCurve> value) {
            blendOverLifetime = std::move(value);
        }

        friend bool operator==(const ShakeProperties&, const ShakeProperties&) = default;
        std::size_t GetHashCode() const;
        static void Describe(engine::TypeBuilder<ShakeProperties>& type);
    };

    class ShakeEvent {
    public:
        // What a shake moves.
        using Target = detail::ShakeEventTarget;

        ShakeEvent() = default;
        // Copies the settings and starts the noise at a random place (x, then y, then z drawn
        // from the global generator, each in [0, 32]).
        explicit ShakeEvent(const ShakeProperties& data);

        // Advances by one frame delta and recomputes `noise`.
        void Update();
        // Still running: time is left.
        bool IsAlive() const { return timeRemaining > 0.0f; }

        Target GetTarget() const { return data.target; }
        const engine::Vector3& GetNoise() const { return noise; }
        void SetNoise(const engine::Vector3& value) { noise = value; }
        float GetDuration() const { return duration; }
        void SetDuration(float value) { duration = value; }
        float GetTimeRemaining() const { return timeRemaining; }
        void SetTimeRemaining(float value) { timeRemaining = value; }
        const ShakeProperties& GetData() const { return data; }
        void SetData(const ShakeProperties& value) { data = value; }
        const engine::Vector3& GetNoiseOffset() const { return noiseOffset; }
        void SetNoiseOffset(const engine::Vector3& value) { noiseOffset = value; }
        static void Describe(engine::TypeBuilder<ShakeEvent>& type);

    private:
        engine::Vector3 noise;        // offset of the last update (metres or degrees per axis)
        float duration = 0.0f;        // s
        float timeRemaining = 0.0f;   // s
        ShakeProperties data;         // the settings (a copy)
        engine::Vector3 noiseOffset;  // sampling coordinates in the noise, one per axis
    };

    ShakeCamera();
    static void Describe(engine::TypeBuilder<ShakeCamera>& type);

    // Applies every living event, newest first, and drops the expired ones.
    void OnFrame() override;

    void AddShakeEvent(const ShakeProperties& properties);
    void AddShakeEvent(ShakeEvent shakeEvent);
    // Presets: rotation only, with a fresh DefaultCurve().
    void AddDamageShake();      // amplitude 3, frequency 5, 0.5 s
    void AddEarthquakeShake();  // amplitude 7, frequency 7, 10 s
    void AddHitShake();         // amplitude 0.5, frequency 5, 0.5 s
    void AddExplosionShake();   // amplitude 5, frequency 7, 0.5 s
    // Strength falls off with distance (metres) from the centre: full (1) at the centre, nothing
    // at or beyond radius, kept within [minAmplitude, maxAmplitude]. Frequency 5, 0.5 s.
    void AddExplosionShake(float radius, float distance, float minAmplitude, float maxAmplitude);

    // A new envelope: a steep rise to full strength at 20 % of the lifetime, then an easing back
    // to nothing at the end.
    static std::shared_ptr<engine::AnimationCurve> DefaultCurve();

    const std::vector<ShakeEvent>& GetShakeEvents() const { return shakeEvents; }
    void SetShakeEvents(std::vector<ShakeEvent> list) { shakeEvents = std::move(list); }

protected:
    // Advances one event and adds its offset to the object's local pose.
    virtual void PlayShake(ShakeEvent& shakeEvent);

private:
    std::vector<ShakeEvent> shakeEvents;  // running shakes, in the order added
};

}  // namespace Tarnwick::Runtime

template <>
struct std::hash<Tarnwick::Runtime::ShakeCamera::ShakeProperties> {
    std::size_t operator()(
        const Tarnwick::Runtime::ShakeCamera::ShakeProperties& p) const noexcept {
        return p.GetHashCode();
    }
};
