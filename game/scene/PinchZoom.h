#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/TypeRegistry.h"

// Two-finger pinch on a camera: fingers moving apart zoom in (a narrower field of view, or a
// smaller orthographic size), moving together zoom out.
class PinchZoom : public engine::Component {
public:
    float perspectiveZoomSpeed = 0.5f;  // degrees of field of view per pixel of pinch
    float orthoZoomSpeed = 0.5f;        // orthographic size per pixel of pinch

    void OnEnable() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<PinchZoom>& type);

private:
    engine::Ref<engine::Camera> camera;  // the camera on this object, taken when first enabled
    bool initialised_ = false;

    static constexpr float MIN_ORTHO_SIZE = 0.1f;
    static constexpr float MIN_FOV = 0.1f;  // degrees
    static constexpr float MAX_FOV = 179.9f;
};
