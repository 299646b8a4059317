#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/scene/JoystickScript.h"

// A first-person walker: the on-screen joystick moves the capsule forward/back and sideways in
// the walker's own frame, with gravity.
class fpsBody : public engine::Component {
public:
    float Speed = 3.0f;  // m/s at full stick
    engine::Ref<JoystickScript> Joystick;

    void OnEnable() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<fpsBody>& type);

private:
    engine::Ref<engine::CharacterController> charController;  // taken when first enabled
    bool initialised_ = false;
};
