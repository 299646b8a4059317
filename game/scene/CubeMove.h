#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"

// A test mover: drives a rigid body over the ground with "Horizontal" and "Vertical", keeping its
// fall speed; with no input the body stops dead (all three components).
class CubeMove : public engine::Component {
public:
    float moveSpeed = 5.0f;  // m/s at full input

    void OnEnable() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<CubeMove>& type);

private:
    engine::Ref<engine::RigidBody> body;  // the body on this object, taken when first enabled
    bool initialised_ = false;
};
