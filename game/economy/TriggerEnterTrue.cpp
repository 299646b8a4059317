/*
 * Sets the target object's active state when a collider with the matching tag enters.
 */
#include "game/economy/TriggerEnterTrue.h"

#include "engine/physics/Collider.h"

void TriggerEnterFlag::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag(tag_))
        return;
    if (engine::SceneObject* target = obj.Get())
        target->SetActive(activate_);
}
