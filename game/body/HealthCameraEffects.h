#pragma once
#include <memory>

#include "engine/render/PostProcessProfile.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

class IHealth;

// Tints the screen while health is low, through a post-processing profile: at or below
// `startFrom` the vignette closes in as health drops (held within [vignetteMinValue,
// vignetteMaxValue]) and the chromatic aberration pulses once per 2 / chromaticAberrationSpeed
// seconds up to a strength that grows as health drops; above it both fade back to 0 at
// `resetSpeed`. Only the two intensities change; every other setting of the two effects stays as
// copied from the profile at Initialize. A plain object owned by the health component.
class HealthCameraEffects {
public:
    virtual ~HealthCameraEffects() = default;

    // Stores the health and copies the profile's vignette and aberration settings.
    virtual void Initialize(IHealth* health);
    // One frame of the effect; nothing without a profile or a health.
    virtual void OnEffectUpdate();

    const std::shared_ptr<engine::PostProcessProfile>& GetProfile() const { return profile; }
    // Takes the profile and initialises again with the stored health. Null switches the effects
    // off.
    void SetProfile(std::shared_ptr<engine::PostProcessProfile> value);
    IHealth* GetHealth() const { return health; }
    int GetStartPoint() const { return startFrom; }
    void SetStartPoint(int value) { startFrom = value; }
    float GetResetSmooth() const { return resetSpeed; }
    void SetResetSmooth(float value) { resetSpeed = value; }
    float GetChromaticAberrationSpeed() const { return chromaticAberrationSpeed; }
    void SetChromaticAberrationSpeed(float value) { chromaticAberrationSpeed = value; }
    float GetVignetteSmooth() const { return vignetteSmooth; }
    void SetVignetteSmooth(float value) { vignetteSmooth = value; }
    float GetVignetteMinValue() const { return vignetteMinValue; }
    void SetVignetteMinValue(float value) { vignetteMinValue = value; }
    float GetVignetteMaxValue() const { return vignetteMaxValue; }
    void SetVignetteMaxValue(float value) { vignetteMaxValue = value; }

    const engine::VignetteSettings& GetVignetteSettings() const { return vignetteSettings; }
    const engine::ChromaticAberrationSettings& GetChromaticAberrationSettings() const {
        return chromaticAberrationSettings;
    }

    // Equal settings (the profile by identity); the health and working copies are not compared.
    friend bool operator==(const HealthCameraEffects& a, const HealthCameraEffects& b);

    static void Describe(engine::TypeBuilder<HealthCameraEffects>& type);

private:
    std::shared_ptr<engine::PostProcessProfile> profile;  // may be empty: effects off
    int startFrom = 50;                                   // health at or below which they run
    float resetSpeed = 10.0f;                             // 1/s back to 0 above startFrom
    float chromaticAberrationSpeed = 2.0f;                // pulse rate
    float vignetteSmooth = 10.0f;                         // 1/s towards the target below it
    float vignetteMinValue = 0.3f;
    float vignetteMaxValue = 0.5f;
    IHealth* health = nullptr;
    engine::VignetteSettings vignetteSettings;
    engine::ChromaticAberrationSettings chromaticAberrationSettings;
};

}  // namespace Tarnwick::Runtime
