/*
 * Moves the main camera to a spot behind and above the object named "Player" and aims it at a
 * point above that object's position. A scene load clears placed_, so the next pass jumps straight
 * to the spot; later passes ease towards it from position_.
 */
#include "app/ChaseCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/camera/TPCamera.h"

void ChaseCamera::SceneLoaded(engine::Scene&) {
    placed_ = false;
}

void ChaseCamera::AnimationPass() {
    engine::Camera* camera = engine::Camera::Main();
    engine::SceneObject* player = engine::World::Current().Find("Player");
    if (!camera || !player || camera->GetSceneObject().GetComponent<Tarnwick::Runtime::TPCamera>())
        return;
    const engine::Transform& body = player->GetTransform();
    // Flattened so that a pitched body does not raise or lower the camera; a body facing straight
    // up or down has no heading left and gets a fixed one.
    engine::Vector3 back = body.Forward();
    back.y = 0.0f;
    back = back.SqrMagnitude() > 1e-6f ? back.Normalized() : engine::Vector3::forward;
    const engine::Vector3 target = body.Position() + engine::Vector3::up * LOOK_HEIGHT;
    const engine::Vector3 wanted = body.Position() - back * DISTANCE + engine::Vector3::up * HEIGHT;
    if (!placed_) {
        position_ = wanted;
        placed_ = true;
    } else {
        // Keeps the easing independent of frame rate: after 1/60 s, k is 1 - exp(-4/60), about
        // 0.064.
        const float k = 1.0f - std::exp(-FOLLOW_RATE * engine::Time::UnscaledDeltaTime());
        position_ = engine::Vector3::Lerp(position_, wanted, k);
    }
    engine::Transform& view = camera->GetTransform();
    view.SetPosition(position_);
    view.SetRotation(engine::Quaternion::LookRotation(target - position_));
}
