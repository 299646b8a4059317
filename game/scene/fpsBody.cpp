/*
 * Turns the joystick's direction into a velocity for the character controller: z drives forward
 * and x sideways, both along the object's own axes. OnEnable must have found a controller, or
 * OnFrame does nothing.
 */
#include "game/scene/fpsBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void fpsBody::OnEnable() {
    // The controller is looked up on the first enable and not again.
    if (initialised_)
        return;
    initialised_ = true;
    charController = GetSceneObject().GetComponent<engine::CharacterController>();
}

void fpsBody::OnFrame() {
    engine::CharacterController* controller = charController.Get();
    if (!controller)
        return;
    engine::Vector3 input;
    if (JoystickScript* stick = Joystick.Get())
        input = stick->InputDirection();
    const engine::Transform& t = GetTransform();
    // SimpleMove runs even without a joystick. At Speed 3, a stick z of 0.5 gives 1.5 m/s forward.
    controller->SimpleMove(t.Forward() * (input.z * Speed) + t.Right() * (input.x * Speed));
}

void fpsBody::Describe(engine::TypeBuilder<fpsBody>& type) {
    type.Setting("Speed", &fpsBody::Speed).Unit("m/s");
    type.Setting("Joystick", &fpsBody::Joystick);
    type.State("charController", &fpsBody::charController);
}
