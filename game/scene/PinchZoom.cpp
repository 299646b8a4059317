/*
 * Compares the distance between two touches with their distance at their previous positions and
 * adds the scaled difference to the camera's zoom. The touches carry their own previous positions,
 * so no pinch state is kept between frames.
 */
#include "game/scene/PinchZoom.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using engine::Input;
using engine::Vector2;

void PinchZoom::OnEnable() {
    if (initialised_)
        return;
    initialised_ = true;
    camera = GetSceneObject().GetComponent<engine::Camera>();
}

void PinchZoom::OnFrame() {
    engine::Camera* cam = camera.Get();
    // A third finger stops the zoom as well as a lifted one.
    if (!cam || Input::TouchCount() != 2)
        return;
    const engine::Touch& a = Input::GetTouch(0);
    const engine::Touch& b = Input::GetTouch(1);
    const float before = (a.PreviousPosition() - b.PreviousPosition()).Magnitude();
    const float now = (a.position - b.position).Magnitude();
    const float pinch = before - now;  // > 0: the fingers came closer
    if (cam->orthographic) {
        // The lower bound keeps the size above zero; there is no upper one.
        cam->orthographicSize =
            std::max(cam->orthographicSize + pinch * orthoZoomSpeed, MIN_ORTHO_SIZE);
    } else {
        // Fingers going from 100 to 120 px apart give a pinch of -20, which at 0.5 deg/px narrows
        // 60 degrees to 50.
        cam->fieldOfView =
            engine::Mathf::Clamp(cam->fieldOfView + pinch * perspectiveZoomSpeed, MIN_FOV, MAX_FOV);
    }
}

void PinchZoom::Describe(engine::TypeBuilder<PinchZoom>& type) {
    type.Setting("perspectiveZoomSpeed", &PinchZoom::perspectiveZoomSpeed).Unit("deg/px");
    type.Setting("orthoZoomSpeed", &PinchZoom::orthoZoomSpeed);
    type.State("camera", &PinchZoom::camera);
}
