/*
 * Splits the stick's input in two after the frame's other updates: z pitches this camera and x
 * turns the body. The total pitch is summed in `limit`, starting from 0 rather than read from the
 * transform.
 */
#include "game/scene/fpsCamera.h"

using engine::Vector3;

void fpsCamera::OnLateFrame() {
    JoystickScript* stick = joystick.Get();
    const Vector3 input = stick ? stick->InputDirection() : Vector3::zero;
    float a = input.z * mouseSensitivity;
    limit += a;
    engine::Transform& t = GetTransform();
    // At 89 with a step of 2 the sum is 91, so it is set back to 90, the pitch is written directly
    // as 270 (that is -90, straight up) and `a` becomes 0 so that the turn below adds nothing.
    if (limit > PITCH_LIMIT) {
        limit = PITCH_LIMIT;
        Vector3 e = t.EulerAngles();
        t.SetEulerAngles(Vector3(270.0f, e.y, e.z));
        a = 0.0f;
    } else if (limit < -PITCH_LIMIT) {
        limit = -PITCH_LIMIT;
        Vector3 e = t.EulerAngles();
        t.SetEulerAngles(Vector3(90.0f, e.y, e.z));
        a = 0.0f;
    }
    // Stick up tips the view up: a turn about the camera's left axis.
    t.Rotate(Vector3::left, a, engine::Space::Self);
    if (engine::Transform* body = playerBody.Get())
        body->Rotate(Vector3::up, input.x * mouseSensitivity, engine::Space::Self);
}

void fpsCamera::Describe(engine::TypeBuilder<fpsCamera>& type) {
    type.Setting("mouseSensitivity", &fpsCamera::mouseSensitivity).Unit("deg");
    type.Setting("playerBody", &fpsCamera::playerBody);
    type.Setting("joystick", &fpsCamera::joystick);
    type.State("limit", &fpsCamera::limit);
}
