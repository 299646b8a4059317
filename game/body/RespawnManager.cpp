/*
 * Watches the character's health each frame and, once it has been dead long enough, runs a routine
 * that fades, moves the character and invokes onRespawn. Restoring health and playing the sound
 * are themselves listeners on that list, added in OnCreate, so they run together with whatever
 * else is registered there. The respawn handle doubles as the running flag: Respawn sets it and
 * the routine clears it as its last act.
 */
#include "game/body/RespawnManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/body/ScreenFade.h"
#include "game/character/IHealth.h"
#include "game/utility/TarnwickMathf.h"

namespace Tarnwick::Runtime {

RespawnManager::RespawnManager() = default;
RespawnManager::~RespawnManager() = default;

void RespawnManager::OnCreate() {
    screenFade.Reset(ScreenFade::Instance());
    FindHealth();
    audioSource.Reset(GetSceneObject().GetComponent<engine::AudioSource>());
    // Health is added to the list before the sound. Both lambdas capture this, which is fine
    // because the list is a member and goes with the manager.
    onRespawn.AddListener([this] { AddHealth(); });
    onRespawn.AddListener([this] { PlayRespawnSound(); });
}

void RespawnManager::OnStart() {
    // A manager made before its character (a scene listing it first) finds the health now.
    if (GetHealthInterface() == nullptr)
        FindHealth();
    if (!screenFade)
        screenFade.Reset(ScreenFade::Instance());
}

// Takes the first component on the character's own object that implements IHealth; children are
// not searched. Both fields are cleared first, so a failed search leaves no earlier result behind.
void RespawnManager::FindHealth() {
    healthComponent.Reset(nullptr);
    healthInterface = nullptr;
    engine::Transform* root = character.Get();
    if (root == nullptr)
        return;
    for (const auto& c : root->GetSceneObject().Components()) {
        if (auto* h = dynamic_cast<IHealth*>(c.get())) {
            healthInterface = h;
            healthComponent.Reset(c.get());
            return;
        }
    }
}

IHealth* RespawnManager::GetHealthInterface() const {
    // The raw interface pointer cannot tell whether its object still exists, so it is handed out
    // only while the component reference holds.
    return healthComponent ? healthInterface : nullptr;
}

void RespawnManager::OnFrame() {
    IHealth* health = GetHealthInterface();
    if (health == nullptr || health->IsAlive())
        return;
    const float now = static_cast<float>(engine::Time::GameTime());
    // Zero means no death is being timed, so this frame only records the time. With 10 stored and
    // a delay of 3, the other branch acts from 13 on.
    if (storedTime == 0.0f) {
        storedTime = now;
    } else if (now - storedTime >= delay) {
        // The key is read only after the delay has passed, so a press made earlier does not count.
        if (respawnType == RespawnType::Auto ||
            (respawnType == RespawnType::ByKey && engine::Input::GetKeyDown(key))) {
            Respawn();
            storedTime = 0.0f;
        }
    }
}

void RespawnManager::Respawn() {
    if (respawnRoutine.Valid())
        return;
    // The placeholder marks the respawn as running before the routine's first part executes. If
    // the routine has already cleared it when StartRoutine returns, the finished routine's handle
    // is not stored, which would block later respawns.
    respawnRoutine = engine::RoutineHandle{~0ull};
    const engine::RoutineHandle started = StartRoutine(RespawnRoutine());
    if (respawnRoutine.Valid())
        respawnRoutine = started;
}

engine::Routine RespawnManager::RespawnRoutine() {
    ScreenFade* fade = screenFade.Get();
    if (fade == nullptr)  // the scene's fade went with its scene: take the current one
        screenFade.Reset(fade = ScreenFade::Instance());
    if (useScreenFade && fade != nullptr) {
        fade->PingPongFade(screenFadeProperties);
        co_await engine::WaitForSeconds(timeToFade);
    } else {
        co_await engine::WaitForSeconds(0.0f);
    }
    // The character is looked up after the wait, since it may have gone during the fade. The move
    // comes before onRespawn so that health returns at the spawn point.
    if (engine::Transform* root = character.Get()) {
        const engine::Vector3 here = GetTransform().Position();
        const engine::Vector3 p =
            Tarnwick::Utility::TarnwickMathf::RandomPositionInCircle(here, radius);
        root->SetPositionAndRotation(engine::Vector3(p.x, here.y, p.z),
                                     engine::Quaternion::identity);
    }
    onRespawn.Invoke();
    // Cleared only after the listeners have run, so a listener that calls Respawn is turned away
    // by the running check.
    respawnRoutine = {};
}

void RespawnManager::AddHealth() {
    if (IHealth* health = GetHealthInterface())
        health->SetHealth(reSpawnHealth);
}

void RespawnManager::PlayRespawnSound() {
    engine::AudioSource* source = audioSource.Get();
    if (spawnSound && source != nullptr)
        source->PlayOneShot(spawnSound);
}

void RespawnManager::Describe(engine::TypeBuilder<RespawnManager>& type) {
    type.Implements("IRespawnManager");
    type.Setting("character", &RespawnManager::character);
    type.Setting("respawnType", &RespawnManager::respawnType);
    type.Setting("key", &RespawnManager::key);
    type.Setting("radius", &RespawnManager::radius).Unit("m").Range(0, 10000);
    type.Setting("delay", &RespawnManager::delay).Unit("s").Range(0, 3600);
    type.Setting("reSpawnHealth", &RespawnManager::reSpawnHealth);
    type.Setting("spawnSound", &RespawnManager::spawnSound);
    type.Setting("screenFadeProperties", &RespawnManager::screenFadeProperties);
    type.Setting("timeToFade", &RespawnManager::timeToFade).Unit("s").Range(0, 3600);
    type.Setting("useScreenFade", &RespawnManager::useScreenFade);
    type.Setting("onRespawn", &RespawnManager::onRespawn);
    type.State("storedTime", &RespawnManager::storedTime).Unit("s");
    type.State("isRespawning", &RespawnManager::IsRespawning);
    type.Method("Respawn", [](RespawnManager& m) { m.Respawn(); });
}

}  // namespace Tarnwick::Runtime
