/*
 * Turns hits and collision speeds into health changes, and the health into ragdoll, sound and
 * camera reactions. Collisions of the root go straight to VelocityDamageProcessing, while ragdoll
 * impacts wait until OnFrame passes on the fastest; both reach TakeDamage when a speed band
 * matches. Death is not handled at the hit: OnFrame compares the health with the ragdoll and the
 * death flag. OnCreate must run before OnStart, which needs the ragdoll found there.
 */
#include "game/body/CharacterHealth.h"

#include <algorithm>
#include <climits>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/body/HipsDamageHandler.h"
#include "game/character/IController.h"
#include "game/character/IRagdoll.h"
#include "game/utility/TarnwickMathf.h"

namespace Tarnwick::Runtime {

using Tarnwick::Utility::TarnwickMathf;

CharacterHealth::CharacterHealth()
    : regenerationSystem(std::make_unique<HealthRegenerationSystem>()),
      healthCameraEffects(std::make_unique<HealthCameraEffects>()) {}

CharacterHealth::~CharacterHealth() = default;

// With limits 0 and 100, 130 is stored as 100 and -5 as 0. Nothing reacts here; a change to or
// from zero takes effect in the next OnFrame.
void CharacterHealth::SetHealth(int value) {
    if (value > maxHealth)
        health = maxHealth;
    else if (value < minHealth)
        health = minHealth;
    else
        health = value;
}

void CharacterHealth::OnCreate() {
    engine::SceneObject& object = GetSceneObject();
    // The first component implementing each contract wins, and one component may fill both. The
    // interface pointer alone cannot tell whether its component still exists, so a Ref to the
    // component is kept beside it.
    for (const auto& c : object.Components()) {
        if (ragdollCallbacks == nullptr)
            if (auto* r = dynamic_cast<IRagdoll*>(c.get())) {
                ragdollCallbacks = r;
                ragdollComponent.Reset(c.get());
            }
        if (controller == nullptr)
            if (auto* i = dynamic_cast<IController*>(c.get())) {
                controller = i;
                controllerComponent.Reset(c.get());
            }
    }
    audioSource.Reset(object.GetComponent<engine::AudioSource>());
    regenerationSystem->Initialize(this);
    healthCameraEffects->Initialize(this);
}

void CharacterHealth::OnStart() {
    if (IRagdoll* ragdoll = GetRagdollCallbacks()) {
        if (engine::Transform* hips = ragdoll->GetHipsTransform()) {
            hips->GetSceneObject().AddComponent<HipsDamageHandler>().Initialize(this);
            // The other bodies of the ragdoll (the character's own body aside).
            std::vector<engine::RigidBody*> bodies;
            GetSceneObject().GetComponentsInChildren<engine::RigidBody>(bodies, true);
            for (engine::RigidBody* body : bodies) {
                engine::SceneObject& o = body->GetSceneObject();
                // The hips received their handler above and the root reports through
                // OnCollisionEnter, so a handler added here would count one impact twice.
                if (&o == &GetSceneObject() || &o == &hips->GetSceneObject())
                    continue;
                o.AddComponent<HipsDamageHandler>().Initialize(this);
            }
        }
    }
    // Registered even without a ragdoll. The call is virtual, so an overridden PlayDeathSound is
    // the one that runs.
    onDeathAction.AddListener([this] { PlayDeathSound(); });
}

IController* CharacterHealth::GetControllerCallbacks() const {
    return controllerComponent ? controller : nullptr;
}

// The raw pointer is never cleared, so code should use this getter, which tests the Ref first, and
// not the field.
IRagdoll* CharacterHealth::GetRagdollCallbacks() const {
    return ragdollComponent ? ragdollCallbacks : nullptr;
}

// Only the first impact sets the time; later ones can only raise the speed. Impacts of 4, 9 and 6
// m/s at 2.00, 2.05 and 2.08 s leave 9 m/s, taken in the first frame at or after 2.10 s. Squared
// lengths give the same order without a square root.
void CharacterHealth::AddRagdollImpact(engine::Vector3 velocity) {
    if (!hasRagdollImpact) {
        ragdollImpactTime = static_cast<float>(engine::Time::GameTime());
        ragdollImpact = velocity;
    } else if (velocity.SqrMagnitude() > ragdollImpact.SqrMagnitude()) {
        ragdollImpact = velocity;
    }
    hasRagdollImpact = true;
}

void CharacterHealth::OnFrame() {
    if (hasRagdollImpact &&
        static_cast<float>(engine::Time::GameTime()) - ragdollImpactTime >= RAGDOLL_IMPACT_WINDOW) {
        // Cleared before the damage is applied, so that an impact reported from within it opens a
        // new window and is not wiped afterwards.
        hasRagdollImpact = false;
        VelocityDamageProcessing(ragdollImpact);
    }
    // Runs after the pending impact, so a fatal landing switches the ragdoll on and fires the
    // death action in the same frame.
    if (IRagdoll* ragdoll = GetRagdollCallbacks()) {
        if (health > 0 && ragdoll->IsRagdolled())
            ragdoll->IsRagdolled(false);
        else if (health <= 0 && !ragdoll->IsRagdolled())
            ragdoll->IsRagdolled(true);
    }
    // The flag rearms once a frame sees health above zero, so each later death fires again. A drop
    // to zero that is healed before this check fires nothing, and a minHealth above 0 keeps
    // TakeDamage from ever leading here.
    if (health <= 0 && !deathActionIsCalled) {
        deathActionIsCalled = true;
        onDeathAction.Invoke();
    } else if (health > 0) {
        deathActionIsCalled = false;
    }
    healthCameraEffects->OnEffectUpdate();
    HeartbeatProcessing();
}

void CharacterHealth::OnCollisionEnter(const engine::Collision& collision) {
    // A disabled component takes no collision damage; direct TakeDamage calls have no such check.
    if (!IsActiveAndEnabled())
        return;
    VelocityDamageProcessing(collision.relativeVelocity);
}

namespace {
// |amount| without the overflow of the most negative int, whose magnitude has no int.
int Magnitude(int amount) {
    // Negating INT_MIN is undefined behaviour, so the result stops at INT_MAX, one short of the
    // true magnitude.
    if (amount == INT_MIN)
        return INT_MAX;
    return amount < 0 ? -amount : amount;
}
}  // namespace

void CharacterHealth::TakeDamage(int amount) {
    // Wide arithmetic: a health set above the maximum minus a huge damage must not wrap.
    const long long left = static_cast<long long>(health) - Magnitude(amount);
    // A health of 30 hit by -50 gives 30 - 50 = -20, stored as 0 when minHealth is 0.
    health = static_cast<int>(std::max<long long>(left, minHealth));
    if (ShakeCamera* shake = ShakeCamera::Instance())
        shake->AddDamageShake();
    // Must follow the health update: the regeneration system checks IsAlive, so a fatal hit starts
    // nothing.
    if (useRegeniration)
        regenerationSystem->StartRegeneraionProcessing(*this);
    if (health > 0)
        PlayTakeDamageSound();
}

// Repeats the damage rule of the other overload without calling it, so a change to the rule
// belongs in both. Impact damage goes through the other one, which is what a subclass must
// override to alter it.
void CharacterHealth::TakeDamage(int amount, const ShakeCamera::ShakeProperties& shakeProperties) {
    const long long left = static_cast<long long>(health) - Magnitude(amount);
    health = static_cast<int>(std::max<long long>(left, minHealth));
    if (ShakeCamera* shake = ShakeCamera::Instance())
        shake->AddShakeEvent(shakeProperties);
    if (useRegeniration)
        regenerationSystem->StartRegeneraionProcessing(*this);
    if (health > 0)
        PlayTakeDamageSound();
}

// Overlapping bands add up: at 9 m/s, bands of 5 to 10 for 20 points and 8 to 15 for 30 take a
// health of 100 to 80, then 50, with a sound for each.
void CharacterHealth::VelocityDamageProcessing(engine::Vector3 velocity) {
    const float speed = velocity.Magnitude();
    // By index: a band's damage may run callbacks, which must not invalidate the loop.
    for (std::size_t i = 0; i < velocityDamageProperties.size(); ++i) {
        // A copy, because a callback that replaces the list during TakeDamage would leave a
        // reference dangling.
        const VelocityDamageProperties band = velocityDamageProperties[i];
        if (TarnwickMathf::InRange(speed, band.GetMinSpeed(), band.GetMaxSpeed())) {
            TakeDamage(band.GetDamage());
            PlayVelocityDamageSound();
        }
    }
}

// storedTime stands still while the health is above the threshold, so after a long quiet spell the
// first beat comes at once. With a rate of 1 s and a last beat at 12.0 s, a drop at 12.4 s waits
// until 13.0 s, while one at 20 s beats in that frame.
void CharacterHealth::HeartbeatProcessing() {
    if (!healthSoundEffects.GetHeartbeatSound() ||
        health > healthSoundEffects.GetHeartbeatStartFrom())
        return;
    const float now = static_cast<float>(engine::Time::GameTime());
    if (now - storedTime >= healthSoundEffects.GetHeartbeatRate()) {
        PlayOneShot(healthSoundEffects.GetHeartbeatSound());
        // Set to the current time, not advanced by the rate, so a long frame is not followed by a
        // burst of missed beats.
        storedTime = now;
    }
}

void CharacterHealth::PlayTakeDamageSound() {
    PlayOneShot(healthSoundEffects.GetTakeDamageSound());
}
void CharacterHealth::PlayVelocityDamageSound() {
    PlayOneShot(healthSoundEffects.GetVelocityDamageSound());
}
void CharacterHealth::PlayDeathSound() {
    PlayOneShot(healthSoundEffects.GetDeathSound());
}

// A missing clip or audio source simply means silence, so scenes may leave either out.
void CharacterHealth::PlayOneShot(const engine::AudioClipRef& clip) {
    engine::AudioSource* source = audioSource.Get();
    if (clip && source != nullptr)
        source->PlayOneShot(clip);
}

float CharacterHealth::GetHealthPercent() const {
    if (maxHealth == 0)
        return 0.0f;
    return TarnwickMathf::GetPersent(static_cast<float>(health), static_cast<float>(maxHealth));
}

void CharacterHealth::SetHealthCameraEffects(std::unique_ptr<HealthCameraEffects> value) {
    // Null becomes a default object because OnFrame and the scene accessors dereference the
    // pointer unchecked. The old object is destroyed below, so pointers taken earlier from
    // GetHealthCameraEffects must not be kept.
    if (!value)
        value = std::make_unique<HealthCameraEffects>();
    healthCameraEffects = std::move(value);
    healthCameraEffects->Initialize(this);
}

void CharacterHealth::SetRegenerationSystem(std::unique_ptr<HealthRegenerationSystem> value) {
    // As with the camera effects, the pointer must never be null: TakeDamage uses it unchecked.
    if (!value)
        value = std::make_unique<HealthRegenerationSystem>();
    regenerationSystem = std::move(value);
    regenerationSystem->Initialize(this);
}

void CharacterHealth::Describe(engine::TypeBuilder<CharacterHealth>& type) {
    type.Implements("IHealth");
    // Bound to the fields themselves, so these two bypass the clamp in SetHealth; minHealth goes
    // through its setter, which keeps it from being negative.
    type.Setting("health", &CharacterHealth::health);
    type.Setting("maxHealth", &CharacterHealth::maxHealth);
    type.Setting("minHealth", &CharacterHealth::GetMinHealth, &CharacterHealth::SetMinHealth)
        .Range(0, INT_MAX)
        .Default(engine::FieldValue(0));
    type.Setting("useRegeniration", &CharacterHealth::useRegeniration);
    type.Setting("healthSoundEffects", &CharacterHealth::healthSoundEffects);
    type.Setting("velocityDamageProperties", &CharacterHealth::velocityDamageProperties);
    // The two companion objects, edited per scene inside the health's settings as
    // "healthCameraEffects": {"profile": "HealthProfile", ...}; the object itself stays, only
    // its settings are copied in (and it is initialised again with this health).
    type.Accessor<HealthRegenerationSystem>(
        "regenerationSystem", [](const CharacterHealth& h) { return *h.regenerationSystem; },
        [](CharacterHealth& h, HealthRegenerationSystem value) {
            // Only the properties are taken, since the health pointer and routine handle in the
            // passed value do not belong to this object.
            h.regenerationSystem->SetRegenerationProperties(value.GetRegenerationProperties());
        });
    // The getter copies into the base class, so settings added by a derived effects object are not
    // carried; a new base setting needs its own line below.
    type.Accessor<HealthCameraEffects>(
        "healthCameraEffects", [](const CharacterHealth& h) { return *h.healthCameraEffects; },
        [](CharacterHealth& h, HealthCameraEffects value) {
            HealthCameraEffects& own = *h.healthCameraEffects;
            own.SetStartPoint(value.GetStartPoint());
            own.SetResetSmooth(value.GetResetSmooth());
            own.SetChromaticAberrationSpeed(value.GetChromaticAberrationSpeed());
            own.SetVignetteSmooth(value.GetVignetteSmooth());
            own.SetVignetteMinValue(value.GetVignetteMinValue());
            own.SetVignetteMaxValue(value.GetVignetteMaxValue());
            // This setter also refreshes the working vignette and aberration copies, using the
            // health already stored here and not the one in the passed value.
            own.SetProfile(value.GetProfile());
        });
    type.Setting("onDeathAction", &CharacterHealth::onDeathAction);
    type.State("storedTime", &CharacterHealth::storedTime).Unit("s");
    type.State("deathActionIsCalled", &CharacterHealth::deathActionIsCalled);
    type.State("healthPercent", &CharacterHealth::GetHealthPercent);
    type.State("isAlive", &CharacterHealth::IsAlive);
    // TakeDamage is overloaded; the lambda picks the version with the damage shake.
    type.Method("TakeDamage", [](CharacterHealth& h, int amount) { h.TakeDamage(amount); });
    type.Method("SetHealth", [](CharacterHealth& h, int value) { h.SetHealth(value); });
    type.Method("SetMaxHealth", [](CharacterHealth& h, int value) { h.SetMaxHealth(value); });
    type.Method("VelocityDamageProcessing", [](CharacterHealth& h, engine::Vector3 velocity) {
        h.VelocityDamageProcessing(velocity);
    });
}

}  // namespace Tarnwick::Runtime
