/*
 * Sets the body's velocity directly from the input axes on each frame; without a body on the
 * object, OnFrame does nothing.
 */
#include "game/scene/CubeMove.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

using engine::Vector3;

void CubeMove::OnEnable() {
    if (initialised_)
        return;
    initialised_ = true;
    body = GetSceneObject().GetComponent<engine::RigidBody>();
}

void CubeMove::OnFrame() {
    engine::RigidBody* rb = body.Get();
    if (!rb)
        return;
    const float h = engine::Input::GetAxis("Horizontal");
    const float v = engine::Input::GetAxis("Vertical");
    if (h == 0.0f && v == 0.0f)
        rb->SetVelocity(Vector3::zero);
    else
        rb->SetVelocity(Vector3(h * moveSpeed, rb->Velocity().y, v * moveSpeed));
}

void CubeMove::Describe(engine::TypeBuilder<CubeMove>& type) {
    type.Setting("moveSpeed", &CubeMove::moveSpeed).Unit("m/s");
    type.State("body", &CubeMove::body);
}
