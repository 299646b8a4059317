/*
 * Keeps a camera trailing its target. OnStart and OnLateFrame both go through Follow and differ
 * only in the blend they pass. Between calls heading_ holds the last usable direction and placed_
 * tells whether the camera has been put anywhere yet.
 */
#include "game/vehicles/VehicleCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Vector3;

void VehicleCamera::OnStart() {
    Follow(1.0f);
}

void VehicleCamera::OnLateFrame() {
    const float dt = engine::Time::DeltaTime();
    // Decay by elapsed time keeps the glide independent of frame rate: smoothing 4 at 1/60 s gives
    // about 0.065, and two half steps cover the same share as one whole step.
    Follow(1.0f - std::exp(-smoothing * dt));
}

void VehicleCamera::Follow(float blend) {
    engine::Transform* t = target.Get();
    if (!t)
        return;
    Vector3 forward = t->Forward();
    forward.y = 0.0f;
    // Pointing straight up or down (a looped bike): keep the last heading.
    if (forward.SqrMagnitude() > 1e-4f)
        heading_ = forward.Normalized();
    const Vector3 focus = t->Position() + Vector3(0.0f, lookHeight, 0.0f);
    const Vector3 desired = t->Position() - heading_ * distance + Vector3(0.0f, height, 0.0f);
    engine::Transform& self = GetTransform();
    // The first call that finds a target jumps there whatever the blend, even if the target is set
    // after OnStart.
    const Vector3 position = placed_ ? Vector3::Lerp(self.Position(), desired, blend) : desired;
    placed_ = true;
    self.SetPosition(position);
    // Within 1 mm of the focus there is no usable direction to look in.
    if ((focus - position).SqrMagnitude() > 1e-6f)
        self.LookAt(focus);
}

void VehicleCamera::Describe(engine::TypeBuilder<VehicleCamera>& type) {
    type.Setting("target", &VehicleCamera::target);
    type.Setting("distance", &VehicleCamera::distance).Unit("m").Range(0, 100);
    type.Setting("height", &VehicleCamera::height).Unit("m").Range(-50, 50);
    type.Setting("lookHeight", &VehicleCamera::lookHeight).Unit("m");
    type.Setting("smoothing", &VehicleCamera::smoothing).Unit("1/s").Range(0, 100);
}
