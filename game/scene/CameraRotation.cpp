/*
 * Keeps its own copies of the rig's angles and the main camera's local position, changes them from
 * mouse input in the late frame step and writes them to the transforms.
 */
#include "game/scene/CameraRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

using engine::Input;
using engine::Vector3;

// 370 becomes 10 and -370 becomes -10, while exactly 360 stays.
Vector3 CameraRotation::clamp(Vector3 angles) {
    for (float* a : {&angles.x, &angles.y}) {
        if (*a > 360.0f)
            *a -= 360.0f;
        if (*a < -360.0f)
            *a += 360.0f;
    }
    return angles;
}

void CameraRotation::OnEnable() {
    // Later enables keep the accumulated v3 instead of reading the transform again.
    if (initialised_)
        return;
    initialised_ = true;
    v3 = GetTransform().LocalEulerAngles();
}

void CameraRotation::OnLateFrame() {
    const float dt = engine::Time::DeltaTime();
    if (Input::GetMouseButton(1) || Input::GetMouseButton(2)) {
        v3.x -= Input::GetAxis("Mouse Y") * speed * dt;
        v3.y += Input::GetAxis("Mouse X") * speed * dt;
        v3 = clamp(v3);
        GetTransform().SetLocalEulerAngles(v3);
    }
    engine::Camera* main = engine::Camera::Main();
    if (main && zoom) {
        // A wheel value of 0.1 moves z from -6 to -5; 0.5 would give -1 and is held at -2.5.
        p3.z = engine::Mathf::Clamp(p3.z + Input::GetAxis("Mouse ScrollWheel") * cameraZoon,
                                    ZOOM_FAR, ZOOM_NEAR);
        main->GetTransform().SetLocalPosition(p3);
    }
}

void CameraRotation::Describe(engine::TypeBuilder<CameraRotation>& type) {
    type.Setting("speed", &CameraRotation::speed).Unit("deg/s");
    type.Setting("zoom", &CameraRotation::zoom);
    type.Setting("cameraZoon", &CameraRotation::cameraZoon).Unit("m");
    type.Setting("p3", &CameraRotation::p3).Unit("m");
    type.State("v3", &CameraRotation::v3);
}
