#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class Transform;
}

// A chase camera for the vehicle scenes: after every frame it glides to `distance` behind and
// `height` above the target (behind along the target's heading on the ground plane, so that a
// wheelie or a crash does not throw the view about) and looks at a point `lookHeight` above it.
class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 5.0f;    // m behind
    float height = 2.0f;      // m above
    float lookHeight = 0.8f;  // m above the target
    float smoothing = 4.0f;   // 1/s: how fast the camera closes on its place

    void OnStart() override;
    void OnLateFrame() override;

    static void Describe(engine::TypeBuilder<VehicleCamera>& type);

private:
    engine::Vector3 heading_{0.0f, 0.0f, 1.0f};
    bool placed_ = false;
    void Follow(float blend);
};
