#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

class MultiplePads;

// HeliMovement flown from the two touch pads of a MultiplePads: X_L pitches, Y_L rolls, X_R yaws,
// Y_R changes the lift. Starts at a lift of 5 N.
class HeliMovement_MultiplePads : public engine::Component {
public:
    engine::Ref<MultiplePads> pads;
    float speed = 5.0f;          // lift, N
    float rotSpeed = 1.0f;       // N·m per unit of pad input
    float verticalSpeed = 0.1f;  // N per step per unit of Y_R
    float helixSpeed = 10.0f;    // rotor degrees per second per N of lift
    engine::Ref<engine::Transform> helix;

private:
    float angle = 0.0f;

public:
    bool applyLimitAngles = true;
    float limAngleX = 0.0f;
    float limitAngleZ = 0.0f;

private:
    engine::Ref<engine::RigidBody> rb;

public:
    void OnStart() override;
    void OnPhysicsStep() override;

    static void Describe(engine::TypeBuilder<HeliMovement_MultiplePads>& type);

private:
    bool started_ = false;
};
