/*
 * Adds a step not scaled by time: 60 frames a second give 3 degrees a second.
 */
#include "game/scene/wind_rot.h"

#include "engine/core/Transform.h"

void wind_rot::OnFrame() {
    GetTransform().Rotate(engine::Vector3::up, DEGREES_PER_FRAME, engine::Space::Self);
}

void wind_rot::Describe(engine::TypeBuilder<wind_rot>&) {}
