#pragma once

#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

// Turns the object slowly about its own up axis: a fixed 0.05 degrees every frame.
class wind_rot : public engine::Component {
public:
    static constexpr float DEGREES_PER_FRAME = 0.05f;

    void OnFrame() override;

    static void Describe(engine::TypeBuilder<wind_rot>& type);
};
