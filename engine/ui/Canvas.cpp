/*
 * Holds the settings of a canvas and turns them, with the screen size, into a root rectangle and a
 * transform. PlaceForScreen lays out the rectangle first and then poses the transform from the
 * same scale factor, so that factor must be current before the call. The remaining methods answer
 * which camera pointers look through and where this canvas sits among nested ones.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// NaN fails the comparison and infinity the finite test, so both end at 0.0001 as well.
void Canvas::SetScaleFactor(float factor) {
    // A zero or negative factor would collapse the canvas (and divide by zero in layout).
    scaleFactor_ = factor > 0.0001f && std::isfinite(factor) ? factor : 0.0001f;
}

Camera* Canvas::WorldCamera() const {
    return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_.Reset(camera);
}

Camera* Canvas::EventCamera() const {
    switch (renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera_.Get();
        case RenderMode::WorldSpace:
            return worldCamera_ ? worldCamera_.Get() : Camera::Main();
    }
    // Reached only when renderMode_ holds a number outside the enum.
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().GetParent();
    // The search starts at the parent, so this canvas cannot find itself.
    return parent == nullptr || parent->GetSceneObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Goes on to the top instead of stopping at the first hit: with canvas A above B above this
    // one, root becomes B, then A.
    for (Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (Canvas* c = t->GetSceneObject().GetComponent<Canvas>())
            root = c;
    }
    return *root;
}

RectTransform* Canvas::Rect() const {
    return GetSceneObject().GetComponent<RectTransform>();
}

void Canvas::PlaceForScreen(Vector2 screenSize) {
    RectTransform* rect = Rect();
    if (!rect)
        return;
    Transform& t = GetTransform();
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (renderMode_ == RenderMode::WorldSpace) {
        // World-space canvases are laid out and then left where their own transform puts them,
        // whatever the screen size.
        rect->SetRootSize({-1.0f, -1.0f});
        rect->Layout();
        return;
    }
    const float s = scaleFactor_;
    // The scale below undoes this division: a 1920x1080 screen at factor 2 gives 960x540 units,
    // each drawn 2 pixels wide.
    const Vector2 size{screenSize.x / s, screenSize.y / s};
    // The positions set below are centres, of the screen or of the camera's view, so the pivot has
    // to be the middle of the rectangle.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetRootSize(size);
    rect->Layout();
    Vector3 position{screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f};
    Quaternion rotation = Quaternion::identity;
    Vector3 scale{s, s, s};
    if (camera) {
        // A plane planeDistance in front of the camera that exactly fills its view.
        const Transform& ct = camera->GetTransform();
        // Keeps the plane just beyond the near clip plane, where it would otherwise be cut away:
        // planeDistance 0.1 with a near plane at 0.3 gives 0.301.
        const float d =
            Mathf::Max(planeDistance_, Mathf::Max(camera->nearClipPlane, 0.01f) + 0.001f);
        float worldHeight = 0.0f;
        if (camera->orthographic)
            worldHeight = 2.0f * camera->orthographicSize;
        else
            worldHeight =
                2.0f * d *
                std::tan(Mathf::Clamp(camera->fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        const float pixelHeight = Mathf::Max(camera->PixelRect().height, 1.0f);
        // With an orthographic size of 5 the view is 10 m high; at 1000 pixels and factor 2 a unit
        // is 0.02 m, and the 500 units of canvas height fill those 10 m.
        const float unit = worldHeight / pixelHeight * s;  // metres per canvas unit
        position = ct.Position() + ct.Forward() * d;
        rotation = ct.Rotation();
        scale = {unit, unit, unit};
    }
    // The canvas root has no parent rectangle: its world pose is set directly.
    if (t.GetParent() == nullptr) {
        // Each part is compared first, so a canvas that has not moved writes nothing to its
        // transform.
        if (t.LocalPosition() != position)
            t.SetLocalPosition(position);
        if (!(t.LocalRotation() == rotation))
            t.SetLocalRotation(rotation);
        if (t.LocalScale() != scale)
            t.SetLocalScale(scale);
    } else {
        t.SetPosition(position);
        t.SetRotation(rotation);
    }
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Setting("renderMode", &Canvas::renderMode_);
    type.Setting("sortingOrder", &Canvas::sortingOrder_);
    // Bound through the accessor pair, not the field, so that a value written here passes the
    // limit in SetScaleFactor.
    type.Setting("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor)
        .Range(0.0001, 1000)
        .Default(FieldValue(1.0f));
    type.Setting("worldCamera", &Canvas::worldCamera_);
    type.Setting("planeDistance", &Canvas::planeDistance_).Unit("m");
    type.Setting("pixelPerfect", &Canvas::pixelPerfect_);
    type.Setting("targetDisplay", &Canvas::targetDisplay_).Range(0, 7);
    type.Setting("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
}

}  // namespace engine::ui
