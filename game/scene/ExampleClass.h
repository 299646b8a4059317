#pragma once

#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

// Asks the window for 300 frames per second when created (honoured with vsync off).
class ExampleClass : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 300;

    void OnCreate() override;

    static void Describe(engine::TypeBuilder<ExampleClass>& type);
};
