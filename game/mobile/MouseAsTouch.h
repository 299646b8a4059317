#pragma once
#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Mobile {

// For scenes whose only controls are on-screen ones (the helicopter's pads): while this component
// is enabled the mouse acts as one finger and the pointer stays free and visible, so the scene
// can be played on a desktop without `play --touch`. Disabling or unloading it puts the mouse
// back as it was.
class MouseAsTouch : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<MouseAsTouch>& type);

private:
    bool wasOn_ = false;  // the mouse's role before this component took it
};

}  // namespace Tarnwick::Mobile
