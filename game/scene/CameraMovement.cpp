/*
 * Recomputes the camera's place from two angles and a distance on each physics step.
 */
#include "game/scene/CameraMovement.h"

#include <cmath>

using engine::Vector3;

void CameraMovement::OnPhysicsStep() {
    engine::Transform* target = focusOn.Get();
    if (!target)
        return;
    // With the defaults (distance 10, Xrot 0, Yrot 1) the offset is about (0, 5.4, 8.4).
    const Vector3 offset(distance * std::sin(Yrot) * std::sin(Xrot), distance * std::cos(Yrot),
                         distance * std::sin(Yrot) * std::cos(Xrot));
    // Position comes before LookAt, which aims from where the transform then stands.
    GetTransform().SetPosition(target->Position() + offset);
    GetTransform().LookAt(target->Position());
}

void CameraMovement::Describe(engine::TypeBuilder<CameraMovement>& type) {
    type.Setting("focusOn", &CameraMovement::focusOn);
    type.Setting("speed", &CameraMovement::speed);
    type.Setting("distance", &CameraMovement::distance).Unit("m");
    type.Setting("Xrot", &CameraMovement::Xrot).Unit("rad");
    type.Setting("Yrot", &CameraMovement::Yrot).Unit("rad");
    type.Setting("sf", &CameraMovement::sf);
}
