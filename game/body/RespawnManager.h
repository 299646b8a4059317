#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "engine/scenefile/CallbackList.h"
#include "game/body/ScreenFadeProperties.h"
#include "game/character/IRespawnManager.h"
#include "game/utility/Singleton.h"

namespace engine {
class AudioSource;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

class IHealth;
class ScreenFade;

// Brings a dead character back, placed in the scene at the spawn point. Once the character has
// been dead for `delay` seconds (counted from the first frame the death is seen) it respawns it:
// at once (Auto) or on a key press (ByKey). The respawn fades the screen (optionally), waits
// `timeToFade` seconds, puts the character at a random point within `radius` of the manager (at
// the manager's height, facing the world's forward axis), then runs onRespawn: the health becomes
// reSpawnHealth and the respawn sound plays. The restored health makes the health component
// release the ragdoll, which gets the character up. One per scene, reached through Instance().
class RespawnManager : public Tarnwick::Utility::Singleton<RespawnManager>, public IRespawnManager {
public:
    enum class RespawnType : std::int32_t { Auto = 0, ByKey = 1 };

    RespawnManager();
    ~RespawnManager() override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Starts the respawn unless one is running.
    void Respawn() override;
    bool CompareRespawnType(RespawnType spawnType) const { return respawnType == spawnType; }

    engine::Transform* GetCharacter() const { return character.Get(); }
    // Does not look the health up again.
    void SetCharacter(engine::Transform* value) { character.Reset(value); }
    RespawnType GetRespawnType() const { return respawnType; }
    void SetRespawnType(RespawnType value) { respawnType = value; }
    engine::KeyCode GetKey() const { return key; }
    void SetKey(engine::KeyCode value) { key = value; }
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float GetDelay() const { return delay; }
    void SetDelay(float value) { delay = value; }
    int GetRespawnHealth() const { return reSpawnHealth; }
    void SetRespawnHealth(int value) { reSpawnHealth = value; }
    const engine::AudioClipRef& GetRespawnSound() const { return spawnSound; }
    void SetRespawnSound(engine::AudioClipRef value) { spawnSound = std::move(value); }
    ScreenFadeProperties GetScreenFadeProperties() const { return screenFadeProperties; }
    void SetScreenFadeProperties(ScreenFadeProperties value) { screenFadeProperties = value; }
    float GetTimeToFade() const { return timeToFade; }
    void SetTimeToFade(float value) { timeToFade = value; }
    bool UseScreenFade() const { return useScreenFade; }
    void UseScreenFade(bool value) { useScreenFade = value; }
    IHealth* GetHealthInterface() const;
    engine::CallbackList& GetOnRespawn() { return onRespawn; }
    float GetStoredTime() const { return storedTime; }
    bool IsRespawning() const { return respawnRoutine.Valid(); }

    static void Describe(engine::TypeBuilder<RespawnManager>& type);

protected:
    // A new respawn routine (not started).
    virtual engine::Routine RespawnRoutine();

private:
    engine::Ref<engine::Transform> character;
    RespawnType respawnType = RespawnType::Auto;
    engine::KeyCode key = engine::KeyCode::Space;
    float radius = 1.0f;  // m
    float delay = 3.0f;   // s dead before a respawn
    int reSpawnHealth = 100;
    engine::AudioClipRef spawnSound;
    ScreenFadeProperties screenFadeProperties = ScreenFadeProperties::DefaultProperties;
    float timeToFade = 0.5f;  // s from the fade's start to the move
    bool useScreenFade = true;
    engine::CallbackList onRespawn;
    engine::Ref<ScreenFade> screenFade;
    engine::Ref<engine::Component> healthComponent;
    IHealth* healthInterface = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    float storedTime = 0.0f;  // game time the current death was first seen; 0 = not counting
    engine::RoutineHandle respawnRoutine;

    void FindHealth();
    void AddHealth();
    void PlayRespawnSound();
};

}  // namespace Tarnwick::Runtime
