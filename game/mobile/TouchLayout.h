#pragma once
#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Mobile {

// Part of a scene's touch layout: configures the scene-wide touch manager when the layout
// starts, so that the layout (not the manager, which outlives scenes) says how screen drags work.
class TouchLayout : public engine::Component {
public:
    // Touches that begin on a control (joystick, button) do not turn the camera.
    bool ignoreTouchesOnControls = true;

    void OnStart() override;

    static void Describe(engine::TypeBuilder<TouchLayout>& type);
};

}  // namespace Tarnwick::Mobile
