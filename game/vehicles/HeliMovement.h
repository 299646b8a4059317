#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

class Pad;

// A helicopter flown with two thumb pads, on its rigid body. Each physics step: the right pad's Y
// raises or lowers the lift (kept within [0, 15] N, also from the default of 50), its X yaws; the
// left pad's X pitches and Y rolls. In angle-limited mode stick input on an axis is ignored while
// the body is tilted past its limit, and a constant torque of rotSpeed turns it back towards
// level. The lift pushes along the body's up axis; the rotor spins with the lift.
class HeliMovement : public engine::Component {
public:
    // Pad inputs of one step.
    struct Sticks {
        float leftX = 0.0f;   // pitch
        float leftY = 0.0f;   // roll
        float rightX = 0.0f;  // yaw
        float rightY = 0.0f;  // lift change
    };
    // Lift limits, N.
    static constexpr float MAX_LIFT = 15.0f;

    engine::Ref<Pad> leftPad;
    engine::Ref<Pad> rightPad;
    float speed = 50.0f;         // lift, N
    float rotSpeed = 1.0f;       // N·m per unit of pad input
    float verticalSpeed = 0.1f;  // lift change, N per step per unit of right-pad Y
    float helixSpeed = 10.0f;    // rotor degrees per second per N of lift
    engine::Ref<engine::Transform> helix;

private:
    float angle = 0.0f;  // rotor, degrees

public:
    bool applyLimitAngles = true;
    float limAngleX = 0.0f;    // pitch limit, degrees
    float limitAngleZ = 0.0f;  // roll limit, degrees

private:
    engine::Ref<engine::RigidBody> rb;

public:
    void OnStart() override;
    void OnPhysicsStep() override;

    float Angle() const { return angle; }

    // One step of flight for either pad front end: updates `lift` and `rotorAngle`, pushes the
    // body and turns the rotor.
    static void Fly(engine::RigidBody& body, const Sticks& sticks, float& lift, float rotSpeed,
                    float verticalSpeed, float helixSpeed, engine::Transform* rotor,
                    float& rotorAngle, bool applyLimitAngles, float limAngleX, float limitAngleZ);

    static void Describe(engine::TypeBuilder<HeliMovement>& type);

private:
    bool started_ = false;
};
