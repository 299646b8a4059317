/*
 * Compares the entering collider's tag with TAG and, on a match, asks the current world to load
 * SceneName; other colliders are ignored.
 */
#include "game/economy/OnTriggerSceneLoader.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void OnTriggerSceneLoader::OnTriggerEnter(engine::Collider& other) {
    if (other.GetSceneObject().CompareTag(TAG))
        engine::World::Current().Scenes().LoadScene(SceneName);
}

void OnTriggerSceneLoader::Describe(engine::TypeBuilder<OnTriggerSceneLoader>& type) {
    type.Setting("SceneName", &OnTriggerSceneLoader::SceneName);
}
