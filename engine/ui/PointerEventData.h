#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

}  // namespace engine

namespace engine::ui {

class Graphic;

// What a pointer raycast hit: the topmost graphic under the pointer.
struct RaycastResult {
    Ref<SceneObject> gameObject;  // the graphic's object; null for a miss
    Graphic* graphic = nullptr;   // valid during dispatch only
    Camera* eventCamera = nullptr;
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

// Which mouse button a pointer event came from (touches are Left).
enum class PointerButton { Left, Right, Middle };

// One pointer (the mouse, or one finger) as UI event handlers see it. Handlers get it by
// reference during dispatch; the object pointers in it are valid only then (keep a Ref for
// longer).
struct PointerEventData {
    // -1 left mouse button, -2 right, -3 middle; touches: their finger id (0 and up).
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    // Screen pixels, origin lower left.
    Vector2 position;
    // Movement since the last event of this pointer.
    Vector2 delta;
    // Where the press happened.
    Vector2 pressPosition;
    // The camera of the canvas the press hit (null for overlay canvases).
    Camera* pressEventCamera = nullptr;
    // The camera of the canvas under the pointer now.
    Camera* enterEventCamera = nullptr;

    // The object the pointer is over (the one that got enter), the one that took the press (the
    // first handler of down, or of click), the raw object under the press, and the one that
    // takes the drag.
    SceneObject* pointerEnter = nullptr;
    SceneObject* pointerPress = nullptr;
    SceneObject* rawPointerPress = nullptr;
    SceneObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Off: the drag begins with the first movement instead of after the drag threshold.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled seconds of the last click

    // A handler may mark the event used; nothing in the engine reads it.
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine::ui
