#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/CallbackList.h"
#include "game/body/HealthCameraEffects.h"
#include "game/body/HealthRegenerationSystem.h"
#include "game/body/HealthSoundEffects.h"
#include "game/body/VelocityDamageProperties.h"
#include "game/camera/ShakeCamera.h"
#include "game/character/IHealth.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

class IController;
class IRagdoll;

// The character's integer health, on its root object. Damage comes directly (TakeDamage) and
// from impacts: the speed of every collision of the character's own collider (and, while the
// body is a ragdoll, of the hips body, through the HipsDamageHandler added at start) is matched
// against the impact bands. Every hit shakes the camera, plays sounds and, with regeneration on,
// restarts it. Each frame the ragdoll is kept in line with life and death: a living character
// held by the ragdoll is released to get up, a dead one is thrown into it and held. The first
// frame at zero health fires onDeathAction once; a heartbeat repeats while health is low.
class CharacterHealth : public engine::Component, public IHealth {
public:
    CharacterHealth();
    ~CharacterHealth() override;

    // IHealth.
    int GetHealth() const final { return health; }
    // Clamped to [minHealth, maxHealth].
    void SetHealth(int value) final;
    int GetMaxHealth() const final { return maxHealth; }
    // No check; the current health is not clamped.
    void SetMaxHealth(int value) final { maxHealth = value; }
    bool IsAlive() const final { return health > 0; }
    // Takes |amount| points (negative amounts damage too; the most negative int takes the
    // largest damage), down to minHealth.
    void TakeDamage(int amount) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // As TakeDamage(amount), with the given shake instead of the damage shake.
    virtual void TakeDamage(int amount, const ShakeCamera::ShakeProperties& shakeProperties);
    // Impact damage: every band holding |velocity| (m/s) applies, in list order.
    virtual void VelocityDamageProcessing(engine::Vector3 velocity);
    // An impact of a ragdoll body (m/s). A landing body strikes with several parts over a few
    // steps: the impacts within RAGDOLL_IMPACT_WINDOW of the first count as one, at the highest
    // speed, taken in the first per-frame step after the window.
    void AddRagdollImpact(engine::Vector3 velocity);
    static constexpr float RAGDOLL_IMPACT_WINDOW = 0.1f;  // s
    virtual void HeartbeatProcessing();
    virtual void PlayTakeDamageSound();
    virtual void PlayVelocityDamageSound();
    virtual void PlayDeathSound();

    int GetMinHealth() const { return minHealth; }
    // Negative values are stored as 0.
    void SetMinHealth(int value) { minHealth = value < 0 ? 0 : value; }
    // 100 / maxHealth x health; 0 when maxHealth is 0 (never infinity or NaN).
    float GetHealthPercent() const;
    HealthRegenerationSystem* GetRegenerationSystem() const { return regenerationSystem.get(); }
    IController* GetControllerCallbacks() const;
    IRagdoll* GetRagdollCallbacks() const;
    bool RegenirationIsActive() const { return useRegeniration; }
    void RegenirationActive(bool value) { useRegeniration = value; }
    const HealthSoundEffects& GetHealthSoundEffects() const { return healthSoundEffects; }
    void SetHealthSoundEffects(const HealthSoundEffects& value) { healthSoundEffects = value; }
    const std::vector<VelocityDamageProperties>& GetFallDamageProperties() const {
        return velocityDamageProperties;
    }
    void SetFallDamagePropertiesRange(std::vector<VelocityDamageProperties> value) {
        velocityDamageProperties = std::move(value);
    }
    HealthCameraEffects* GetHealthCameraEffects() const { return healthCameraEffects.get(); }
    // Takes over a (possibly derived) effects object, initialised with this health.
    void SetHealthCameraEffects(std::unique_ptr<HealthCameraEffects> value);
    // Takes over a (possibly derived) regeneration system, initialised with this health.
    void SetRegenerationSystem(std::unique_ptr<HealthRegenerationSystem> value);
    engine::CallbackList& GetOnDeathAction() { return onDeathAction; }
    bool DeathActionIsCalled() const { return deathActionIsCalled; }

    static void Describe(engine::TypeBuilder<CharacterHealth>& type);

private:
    int health = 100;
    int maxHealth = 100;
    int minHealth = 0;  // >= 0
    bool useRegeniration = false;
    HealthSoundEffects healthSoundEffects = HealthSoundEffects::Empty;
    std::vector<VelocityDamageProperties> velocityDamageProperties;
    std::unique_ptr<HealthRegenerationSystem> regenerationSystem;
    std::unique_ptr<HealthCameraEffects> healthCameraEffects;
    engine::CallbackList onDeathAction;
    // The controller and the ragdoll, as components (they read as null once destroyed) and as
    // the contracts they implement.
    engine::Ref<engine::Component> controllerComponent;
    IController* controller = nullptr;
    engine::Ref<engine::Component> ragdollComponent;
    IRagdoll* ragdollCallbacks = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    float storedTime = 0.0f;  // game time of the last heartbeat, s
    bool deathActionIsCalled = false;
    engine::Vector3 ragdollImpact;  // fastest ragdoll impact of the open window, m/s
    bool hasRagdollImpact = false;
    float ragdollImpactTime = 0.0f;  // game time of the window's first impact, s

    void PlayOneShot(const engine::AudioClipRef& clip);
};

}  // namespace Tarnwick::Runtime
