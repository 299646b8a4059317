#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {

// What a camera clears its viewport to before drawing.
TARNWICK_ENUM(CameraClearFlags, int, Skybox, SolidColor, Depth, Nothing)

// A view into the world. The camera looks along its transform's forward (+Z) axis with +Y up;
// its scale is ignored. Screen coordinates are pixels with the origin at the lower-left corner of
// the screen, viewport coordinates run 0..1 over the camera's viewport rect; in both the z value
// is the distance in metres in front of the camera along its forward axis.
class Camera : public Component {
public:
    // Full vertical field of view in degrees (perspective). Values outside (0, 180) give a
    // degenerate projection, so SetFieldOfView clamps to [0.01, 179].
    float fieldOfView = 60.0f;
    // Distances in metres along the view axis. Near must stay > 0 and below far; the projection
    // clamps what it uses so that a bad value never divides by zero.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Orthographic cameras show a box of half-height orthographicSize metres.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Cameras draw in increasing depth order; a higher depth draws on top.
    float depth = 0.0f;
    // Normalised viewport on the screen: (0, 0, 1, 1) is the whole screen.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Used when clearFlags is SolidColor.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Layers this camera draws (bit per layer).
    unsigned cullingMask = 0xffffffffu;

    float GetFieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees);

    // Width / height. Follows the pixel viewport unless set; ResetAspect returns to following.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // The viewport in screen pixels, and its size.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // World -> camera space (left-handed, camera looking down +Z).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // Camera space -> OpenGL clip space.
    Matrix4x4 ProjectionMatrix() const;
    // Projection * view.
    Matrix4x4 ViewProjectionMatrix() const;

    // Conversions. z of the input/output is metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays from the near plane through a screen pixel / viewport point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The first enabled camera (in creation order) on an active object tagged "MainCamera"; null
    // when there is none.
    static Camera* Main();

private:
    float aspect_ = 0.0f;  // 0: follow the viewport
    bool aspectSet_ = false;

    // Camera-space point for a viewport point at view distance z.
    Vector3 ViewportToCameraPoint(const Vector3& viewport) const;
    float Near() const;
    float Far() const;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace engine
