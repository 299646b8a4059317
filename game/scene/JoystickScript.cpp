/*
 * Turns pointer events on a UI image into a direction that other code reads through
 * InputDirection. OnEnable finds the two images once; press and drag share the calculation in
 * OnDrag, and release sets direction and handle back to the centre.
 */
#include "game/scene/JoystickScript.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;
using engine::Vector3;
using engine::ui::Image;
using engine::ui::RectTransform;

void JoystickScript::OnEnable() {
    if (!initialised_) {
        initialised_ = true;
        backgroundImage = GetSceneObject().GetComponent<Image>();
        // The handle is the first image below this object (GetComponentsInChildren lists this
        // object's own image first).
        engine::Transform& self = GetTransform();
        // Stops at the first child whose subtree has an image. With none the handle stays null,
        // and dragging still updates the direction.
        for (int i = 0; i < self.ChildCount() && !handlerImage; ++i)
            handlerImage = self.GetChild(i)->GetSceneObject().GetComponentInChildren<Image>();
    }
    // Runs on every enable, so a direction held when the component was switched off does not come
    // back.
    inputDirection_ = Vector3::zero;
}

void JoystickScript::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // A press counts as a drag, so the stick reacts before the pointer moves.
    OnDrag(eventData);
}

void JoystickScript::OnDrag(engine::ui::PointerEventData& eventData) {
    Image* background = backgroundImage.Get();
    RectTransform* rect = background ? background->Rect() : nullptr;
    if (!rect)
        return;
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *rect, eventData.position, eventData.pressEventCamera, local))
        return;
    const engine::Rect size = rect->GetRect();
    // Guards the divisions below against an empty rectangle.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return;
    local.x /= size.width;
    local.y /= size.height;
    // With the local origin at the centre, an edge lies at half the size, so doubling makes it 1.
    // On a 200 wide background, local x 50 gives 0.5.
    inputDirection_ = Vector3(local.x * 2.0f, 0.0f, local.y * 2.0f);
    // A corner (1, 0, 1) has length 1.41 and is cut to about (0.71, 0, 0.71); shorter directions
    // keep their length.
    if (inputDirection_.Magnitude() > 1.0f)
        inputDirection_ = inputDirection_.Normalized();
    if (Image* handle = handlerImage.Get()) {
        if (RectTransform* h = handle->Rect())
            h->SetAnchoredPosition(Vector2(inputDirection_.x * size.width / 3.0f,
                                           inputDirection_.z * size.height / 3.0f));
    }
}

void JoystickScript::OnPointerUp(engine::ui::PointerEventData&) {
    inputDirection_ = Vector3::zero;
    if (Image* handle = handlerImage.Get()) {
        if (RectTransform* h = handle->Rect())
            h->SetAnchoredPosition(Vector2());
    }
}

void JoystickScript::Describe(engine::TypeBuilder<JoystickScript>& type) {
    type.State("InputDirection", &JoystickScript::InputDirection);
    type.State("backgroundImage", &JoystickScript::backgroundImage);
    type.State("handlerImage", &JoystickScript::handlerImage);
}
