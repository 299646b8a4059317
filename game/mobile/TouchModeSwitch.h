#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Mobile {

// Picks the scene's one input source: with touch controls on (a touch screen, `play --touch`, or
// `touch` set from a scenario) the keyboard-and-mouse object is switched off and the touch layout
// on; otherwise the other way round. Applied when the scene loads and whenever `touch` changes,
// so it runs before anything has read input.
class TouchModeSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> keyboardControls;  // holds the keyboard-and-mouse source
    engine::Ref<engine::SceneObject> touchControls;     // holds the touch source and its layout

    bool Touch() const { return touch; }
    void Touch(bool on);

    void OnCreate() override;

    static void Describe(engine::TypeBuilder<TouchModeSwitch>& type);

private:
    bool touch = false;
    void Apply();
};

}  // namespace Tarnwick::Mobile
