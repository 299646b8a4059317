/*
 * Turns towards the target's current position every frame; with no target the rotation stays.
 */
#include "game/scene/lookAt.h"

void lookAt::OnFrame() {
    if (engine::Transform* target = player.Get())
        GetTransform().LookAt(target->Position());
}

void lookAt::Describe(engine::TypeBuilder<lookAt>& type) {
    type.Setting("player", &lookAt::player);
}
