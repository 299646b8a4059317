/*
 * Turns thumb-pad input into forces and torques on a rigid body. Each physics step copies the
 * pads' X and Y into a Sticks and passes it to Fly with the component's own lift and rotor angle,
 * which Fly takes by reference and updates for the next step. Fly is static and keeps no state, so
 * another component can fly its own body through it. OnStart has to find the body first; without
 * one a step does nothing.
 */
#include "game/vehicles/HeliMovement.h"

#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/Pad.h"

using engine::Vector3;

namespace {

// (-180, 180]: 350 reads as -10.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// Zero gives 1, so the result is a full-strength direction and never 0.
float SignOf(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

void HeliMovement::OnStart() {
    if (started_)
        return;
    started_ = true;
    rb.Reset(GetSceneObject().GetComponent<engine::RigidBody>());
    if (!rb)
        engine::DebugLog::Error("HeliMovement on \"" + GetSceneObject().Path() +
                                "\" has no RigidBody on its object; the helicopter stays put");
}

void HeliMovement::OnPhysicsStep() {
    if (!rb)
        return;
    // Starts at zero, so an unset pad reads as centred and the other one still works.
    Sticks sticks;
    if (const Pad* left = leftPad.Get()) {
        sticks.leftX = left->X;
        sticks.leftY = left->Y;
    }
    if (const Pad* right = rightPad.Get()) {
        sticks.rightX = right->X;
        sticks.rightY = right->Y;
    }
    Fly(*rb, sticks, speed, rotSpeed, verticalSpeed, helixSpeed, helix.Get(), angle,
        applyLimitAngles, limAngleX, limitAngleZ);
}

// The lift is updated first, so the force and the rotor below both use this step's value.
void HeliMovement::Fly(engine::RigidBody& body, const Sticks& sticks, float& lift, float rotSpeed,
                       float verticalSpeed, float helixSpeed, engine::Transform* rotor,
                       float& rotorAngle, bool applyLimitAngles, float limAngleX,
                       float limitAngleZ) {
    const engine::Transform& t = body.GetTransform();
    // 1. Lift.
    lift += sticks.rightY * verticalSpeed;
    // Clamped after the stick's change: a lift of 50 with a centred stick becomes 15 on the first
    // step. From there, full down stick at verticalSpeed 0.1 takes about 150 steps to reach 0.
    if (lift <= 0.0f)
        lift = 0.0f;
    else if (lift > MAX_LIFT)
        lift = MAX_LIFT;
    const Vector3 right = t.Right();
    const Vector3 forward = t.Forward();
    const Vector3 up = t.Up();
    if (applyLimitAngles) {
        // 2. Past a limit the sign term turns the body back (positive pitch is nose down: its
        // torque about -right raises the nose) and the stick is ignored on that axis.
        const Vector3 euler = t.LocalEulerAngles();
        // The limits are compared with a magnitude, so 350 has to become -10 first: the raw value
        // would exceed a limit of 20 and give the correction the wrong sign.
        const float pitch = Signed(euler.x);
        const float roll = Signed(euler.z);
        // With a limit of 20, a pitch of 12 passes the stick through, 30 gives 1 and -30 gives -1.
        // A pitch of exactly 20 is already corrected.
        const float pitchFactor = std::fabs(pitch) < limAngleX ? sticks.leftX : SignOf(pitch);
        body.AddTorque(-right * pitchFactor * rotSpeed);
        const float rollFactor = std::fabs(roll) < limitAngleZ ? sticks.leftY : SignOf(roll);
        body.AddTorque(-forward * rollFactor * rotSpeed);
        body.AddTorque(up * sticks.rightX * rotSpeed * -1.5f);
    } else {
        // 3. Free mode: yaw turns the other way from the angle-limited mode.
        body.AddTorque(-right * sticks.leftX * rotSpeed - forward * sticks.leftY * rotSpeed +
                       up * sticks.rightX * rotSpeed * 1.5f);
    }
    // 4.
    body.AddForce(up * lift);
    // 5. Rotor.
    rotorAngle += helixSpeed * lift * engine::Time::DeltaTime();
    // The angle advances even without a rotor to show it. At a lift of 15 and helixSpeed 10 it
    // gains 150 degrees per second.
    if (rotor)
        rotor->SetLocalRotation(engine::Quaternion::Euler(-90.0f, rotorAngle, 0.0f));
}

void HeliMovement::Describe(engine::TypeBuilder<HeliMovement>& type) {
    type.Setting("leftPad", &HeliMovement::leftPad);
    type.Setting("rightPad", &HeliMovement::rightPad);
    type.Setting("speed", &HeliMovement::speed).Unit("N");
    type.Setting("rotSpeed", &HeliMovement::rotSpeed).Unit("N*m");
    type.Setting("verticalSpeed", &HeliMovement::verticalSpeed).Unit("N");
    type.Setting("helixSpeed", &HeliMovement::helixSpeed);
    type.Setting("helix", &HeliMovement::helix);
    type.State("angle", &HeliMovement::angle).Unit("deg");
    type.Setting("applyLimitAngles", &HeliMovement::applyLimitAngles);
    type.Setting("limAngleX", &HeliMovement::limAngleX).Unit("deg").Range(0, 180);
    type.Setting("limitAngleZ", &HeliMovement::limitAngleZ).Unit("deg").Range(0, 180);
    type.State("rb", &HeliMovement::rb);
}
