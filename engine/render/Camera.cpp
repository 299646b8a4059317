#include "engine/render/Camera.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
constexpr float MIN_NEAR = 1e-4f;
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

float Camera::Aspect() const {
    if (aspectSet_)
        return aspect_;
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0.0f))
        return;
    aspect_ = aspect;
    aspectSet_ = true;
}

void Camera::ResetAspect() {
    aspectSet_ = false;
    aspect_ = 0.0f;
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    float x0 = Mathf::Clamp01(rect.x) * w;
    float y0 = Mathf::Clamp01(rect.y) * h;
    float x1 = Mathf::Clamp01(rect.x + rect.width) * w;
    float y1 = Mathf::Clamp01(rect.y + rect.height) * h;
    return {x0, y0, Mathf::Max(x1 - x0, 1.0f), Mathf::Max(y1 - y0, 1.0f)};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Near() const {
    return Mathf::Max(nearClipPlane, MIN_NEAR);
}

float Camera::Far() const {
    return Mathf::Max(farClipPlane, Near() * 1.001f + MIN_NEAR);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::WorldToCamera(t.Position(), t.Rotation());
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = Mathf::Max(orthographicSize, MIN_NEAR);
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, Near(), Far());
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 0.01f, 179.0f), aspect, Near(), Far());
}

Matrix4x4 Camera::ViewProjectionMatrix() const {
    return ProjectionMatrix() * WorldToCameraMatrix();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // A point on the camera plane has no projection; report the viewport centre rather than
    // infinities so that callers clamping to the screen stay finite.
    if (std::fabs(clip.w) < 1e-12f)
        return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToCameraPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float aspect = Aspect();
    if (orthographic) {
        const float h = Mathf::Max(orthographicSize, MIN_NEAR);
        return {nx * h * aspect, ny * h, viewport.z};
    }
    const float tanHalf =
        std::tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return {nx * viewport.z * tanHalf * aspect, ny * viewport.z * tanHalf, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return CameraToWorldMatrix().MultiplyPoint3x4(ViewportToCameraPoint(viewport));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = PixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, Near()});
    if (orthographic)
        return Ray(onNear, GetTransform().Forward());
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    if (!World::HasCurrent())
        return nullptr;
    // Reused between calls: the lookup runs every frame and must not allocate once warm.
    static std::vector<Camera*> scratch;
    scratch.clear();
    World::Current().FindObjectsOfType<Camera>(scratch);
    for (Camera* camera : scratch) {
        if (camera->GetSceneObject().CompareTag("MainCamera"))
            return camera;
    }
    return nullptr;
}

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Setting("fieldOfView", &Camera::GetFieldOfView, &Camera::SetFieldOfView)
        .Unit("deg")
        .Range(1, 179);
    type.Setting("nearClipPlane", &Camera::nearClipPlane).Unit("m").Min(0);
    type.Setting("farClipPlane", &Camera::farClipPlane).Unit("m").Min(0);
    type.Setting("orthographic", &Camera::orthographic);
    type.Setting("orthographicSize", &Camera::orthographicSize);
    type.Setting("depth", &Camera::depth);
    type.Setting("rect", &Camera::rect);
    type.Setting("clearFlags", &Camera::clearFlags);
    type.Setting("backgroundColor", &Camera::backgroundColor);
    type.Accessor<int>(
        "cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask); },
        [](Camera& c, int mask) { c.cullingMask = static_cast<unsigned>(mask); });
    type.Accessor<float>(
        "aspect", [](const Camera& c) { return c.Aspect(); },
        [](Camera& c, float a) { c.SetAspect(a); });
    type.Method("ResetAspect", &Camera::ResetAspect);
}

}  // namespace engine
