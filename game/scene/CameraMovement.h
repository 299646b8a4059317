#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"

// Holds a camera at a fixed spherical offset from a target and keeps it facing the target.
class CameraMovement : public engine::Component {
public:
    engine::Ref<engine::Transform> focusOn;  // the target; nothing happens without one
    float speed = 0.0f;                      // kept for scenes; unused
    float distance = 10.0f;                  // m from the target
    float Xrot = 0.0f;                       // radians round the vertical, from +Z towards +X
    float Yrot = 1.0f;                       // radians down from straight above
    float sf = 0.01f;                        // kept for scenes; unused

    void OnPhysicsStep() override;

    static void Describe(engine::TypeBuilder<CameraMovement>& type);
};
