/*
 * Opens and closes the reward panel by switching its scene object on and off, so the object's own
 * active flag is the only open state and there is no separate field to keep in step.
 */
#include "game/economy/DayliReward_Panel.h"

#include "engine/core/SceneObject.h"

void DayliReward_Panel::Open() {
    GetSceneObject().SetActive(true);
}

void DayliReward_Panel::Close() {
    GetSceneObject().SetActive(false);
}

bool DayliReward_Panel::IsOpen() const {
    // A detached instance (the registry's default instance) is on no object.
    return HasSceneObject() && GetSceneObject().ActiveSelf();
}

void DayliReward_Panel::Describe(engine::TypeBuilder<DayliReward_Panel>& type) {
    type.Setting("Content", &DayliReward_Panel::Content);
    type.State("IsOpen", &DayliReward_Panel::IsOpen);
    type.Method("Open", &DayliReward_Panel::Open);
    type.Method("Close", &DayliReward_Panel::Close);
}
