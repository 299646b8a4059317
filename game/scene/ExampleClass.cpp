/*
 * Sets the engine's target frame rate from OnCreate.
 */
#include "game/scene/ExampleClass.h"

#include "engine/core/Time.h"

void ExampleClass::OnCreate() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void ExampleClass::Describe(engine::TypeBuilder<ExampleClass>&) {}
