/*
 * Gives canvas graphics their effective colour, access to their rectangle and canvas through the
 * scene object, a rectangle hit test and a set of named fields. The component lookups run again on
 * each call, and nothing is cached here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

Color Graphic::DrawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::Rect() const {
    return GetSceneObject().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

// A graphic whose object has no RectTransform is never hit.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    const RectTransform* rect = Rect();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Setting("color", &Graphic::GetColor, &Graphic::SetColor).Default(FieldValue(Color::white));
    type.Setting("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Default(FieldValue(true));
    // These two are registered with a getter alone.
    type.State("tintColor", &Graphic::TintColor);
    type.State("depth", &Graphic::Depth);
}

}  // namespace engine::ui
