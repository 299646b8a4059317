#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/scene/JoystickScript.h"

// First-person look from an on-screen joystick: the stick's up/down pitches this camera, at most
// 90 degrees either way in all, and its left/right turns the player's body.
class fpsCamera : public engine::Component {
public:
    float mouseSensitivity = 2.0f;  // degrees per frame at full stick
    engine::Ref<engine::Transform> playerBody;
    engine::Ref<JoystickScript> joystick;

    void OnLateFrame() override;

    float Limit() const { return limit; }

    static void Describe(engine::TypeBuilder<fpsCamera>& type);

private:
    float limit = 0.0f;  // accumulated pitch, degrees

    static constexpr float PITCH_LIMIT = 90.0f;
};
