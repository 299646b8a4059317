/*
 * Moves an object to a world position, through its RectTransform when it has one.
 */
#include "game/vehicles/UiPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void PlaceAtWorld(engine::Transform& transform, const engine::Vector3& world) {
    auto* rect = transform.GetSceneObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        transform.SetPosition(world);
        return;
    }
    const engine::Transform* parent = transform.GetParent();
    // The rect takes a local position; without a parent, world and local coincide.
    rect->SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
    rect->Layout();
}
