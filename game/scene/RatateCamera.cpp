/*
 * Orbits a camera behind a character. OnDrag only changes the wanted rotation; OnLateFrame turns
 * the camera towards it and then places the camera from the rotation it has reached. Both
 * transforms must be set, otherwise nothing is moved.
 */
#include "game/scene/RatateCamera.h"

#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

using engine::Quaternion;
using engine::Vector3;

void RatateCamera::OnCreate() {
    engine::Transform* camera = m_TPS_Camera.Get();
    engine::Transform* character = m_TPS_Character.Get();
    if (!camera || !character)
        return;
    // The first placement takes the full rotation at once, with no smoothing.
    rotation = Quaternion::Euler(m_TiltAngle, lookAngle, 0.0f);
    camera->SetRotation(rotation);
    PlaceCamera(*camera, *character);
}

void RatateCamera::OnDrag(engine::ui::PointerEventData& eventData) {
    lookAngle += eventData.delta.x * m_RotationSensitivity;
    rotation = Quaternion::Euler(m_TiltAngle, lookAngle, 0.0f);
}

void RatateCamera::OnLateFrame() {
    engine::Transform* camera = m_TPS_Camera.Get();
    engine::Transform* character = m_TPS_Character.Get();
    if (!camera || !character)
        return;
    // Covers a fraction of the remaining turn each frame: 0.02 s at a speed of 5 gives a tenth.
    // The turn therefore slows as it nears the target.
    if (camera->Rotation() != rotation)
        camera->SetRotation(Quaternion::Lerp(camera->Rotation(), rotation,
                                             engine::Time::DeltaTime() * m_SpeedRotation));
    PlaceCamera(*camera, *character);
}

void RatateCamera::PlaceCamera(engine::Transform& camera,
                               const engine::Transform& character) const {
    // Height is added along world up, so tilt does not affect it. With no rotation, distance 5 and
    // height 2, the camera sits at (0, 2, -5) from the character.
    camera.SetPosition(character.Position() + camera.Rotation() * Vector3(0.0f, 0.0f, -m_Distance) +
                       Vector3::up * m_Height);
}

void RatateCamera::Describe(engine::TypeBuilder<RatateCamera>& type) {
    type.Setting("m_TPS_Camera", &RatateCamera::m_TPS_Camera);
    type.Setting("m_TPS_Character", &RatateCamera::m_TPS_Character);
    type.Setting("m_RotationSensitivity", &RatateCamera::m_RotationSensitivity).Unit("deg/px");
    type.Setting("m_SpeedRotation", &RatateCamera::m_SpeedRotation).Unit("1/s");
    type.Setting("m_Distance", &RatateCamera::m_Distance).Unit("m");
    type.Setting("m_Height", &RatateCamera::m_Height).Unit("m");
    type.Setting("m_TiltAngle", &RatateCamera::m_TiltAngle).Unit("deg");
    type.Setting("lookAngle", &RatateCamera::lookAngle).Unit("deg");
}
