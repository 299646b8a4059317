#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"

// Turns a camera rig with the mouse while the right or middle button is held, and zooms the main
// camera along the rig's local z with the wheel.
class CameraRotation : public engine::Component {
public:
    // Degrees per second per unit of mouse axis.
    float speed = 100.0f;
    // The wheel moves the main camera towards and away from the rig.
    bool zoom = true;

    // Wraps x and y once into [-360, 360]: above 360 loses 360, below -360 gains 360.
    static engine::Vector3 clamp(engine::Vector3 angles);

    void OnEnable() override;
    void OnLateFrame() override;

    static void Describe(engine::TypeBuilder<CameraRotation>& type);

private:
    bool initialised_ = false;
    engine::Vector3 v3;                     // the rig's Euler angles (degrees)
    engine::Vector3 p3{0.0f, 0.0f, -6.0f};  // the main camera's local position (m)
    float cameraZoon = 10.0f;               // metres of zoom per wheel unit

    static constexpr float ZOOM_NEAR = -2.5f;  // m: the closest the camera comes
    static constexpr float ZOOM_FAR = -8.5f;
};
