#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"

// Turns the object to face `player` every frame.
class lookAt : public engine::Component {
public:
    engine::Ref<engine::Transform> player;

    void OnFrame() override;

    static void Describe(engine::TypeBuilder<lookAt>& type);
};
