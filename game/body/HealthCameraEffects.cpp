/*
 * Computes two screen effect intensities from the health and writes them into a shared
 * post-processing profile. Initialize copies the profile's settings into working copies;
 * OnEffectUpdate then moves their intensities and stores both structures back whole. Changes made
 * elsewhere to these two effects in the profile are therefore overwritten by the next write,
 * unless Initialize runs again first.
 */
#include "game/body/HealthCameraEffects.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/IHealth.h"

namespace Tarnwick::Runtime {

using engine::Mathf;

void HealthCameraEffects::Initialize(IHealth* value) {
    health = value;
    if (profile) {
        vignetteSettings = profile->vignette;
        chromaticAberrationSettings = profile->chromaticAberration;
    }
}

void HealthCameraEffects::SetProfile(std::shared_ptr<engine::PostProcessProfile> value) {
    profile = std::move(value);
    // Without this the working copies would still hold the old profile's settings and be written
    // into the new one.
    Initialize(health);
}

void HealthCameraEffects::OnEffectUpdate() {
    if (!profile || health == nullptr)
        return;
    const int h = health->GetHealth();
    const float dt = engine::Time::DeltaTime();
    float v = 0.0f;
    if (h > startFrom) {
        // Once both effects are fully off, the profile is left alone.
        if (profile->vignette.intensity <= 0.0f && profile->chromaticAberration.intensity <= 0.0f)
            return;
        chromaticAberrationSettings.intensity =
            Mathf::Lerp(chromaticAberrationSettings.intensity, 0.0f, dt * resetSpeed);
        // With a speed of 10 and a 0.02 s frame each step removes a fifth: 0.4, 0.32, 0.256.
        v = Mathf::Lerp(vignetteSettings.intensity, 0.0f, dt * resetSpeed);
    } else {
        // 0 at the start point, 1 at zero health.
        const float k =
            Mathf::InverseLerp(static_cast<float>(startFrom), 0.0f, static_cast<float>(h));
        // Unit triangle wave of period 2: one rise and fall every 2 / speed seconds.
        const float pulse = Mathf::PingPong(
            static_cast<float>(engine::Time::GameTime()) * chromaticAberrationSpeed, 1.0f);
        // With startFrom 50 and a health of 20, k is 0.6 and the pulse swings between 0 and 0.6.
        chromaticAberrationSettings.intensity = k * pulse;
        // The clamp applies to the result, not the target. With limits 0.3 and 0.5 and k = 0.6, a
        // 0.2 step takes 0.3 to 0.36, and later steps stop at 0.5; at health 45, k is 0.1 but the
        // vignette holds 0.3.
        v = Mathf::Clamp(Mathf::Lerp(vignetteSettings.intensity, k, dt * vignetteSmooth),
                         vignetteMinValue, vignetteMaxValue);
    }
    vignetteSettings.intensity = v;
    profile->chromaticAberration = chromaticAberrationSettings;
    profile->vignette = vignetteSettings;
}

bool operator==(const HealthCameraEffects& a, const HealthCameraEffects& b) {
    return a.profile == b.profile && a.startFrom == b.startFrom && a.resetSpeed == b.resetSpeed &&
           a.chromaticAberrationSpeed == b.chromaticAberrationSpeed &&
           a.vignetteSmooth == b.vignetteSmooth && a.vignetteMinValue == b.vignetteMinValue &&
           a.vignetteMaxValue == b.vignetteMaxValue;
}

// Only the tunable values are described; the health and working copies are set at run time by
// Initialize.
void HealthCameraEffects::Describe(engine::TypeBuilder<HealthCameraEffects>& type) {
    type.Setting("profile", &HealthCameraEffects::profile);
    type.Setting("startFrom", &HealthCameraEffects::startFrom);
    type.Setting("resetSpeed", &HealthCameraEffects::resetSpeed).Unit("1/s").Range(0, 1000);
    type.Setting("chromaticAberrationSpeed", &HealthCameraEffects::chromaticAberrationSpeed)
        .Range(0, 1000);
    type.Setting("vignetteSmooth", &HealthCameraEffects::vignetteSmooth).Unit("1/s").Range(0, 1000);
    type.Setting("vignetteMinValue", &HealthCameraEffects::vignetteMinValue).Range(0, 1);
    type.Setting("vignetteMaxValue", &HealthCameraEffects::vignetteMaxValue).Range(0, 1);
}

}  // namespace Tarnwick::Runtime
