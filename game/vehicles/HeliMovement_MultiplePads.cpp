/*
 * Flies a rigid body from a single pad component that reports both sticks, leaving all the physics
 * to HeliMovement::Fly. Each physics step gathers the four axes and passes them on with this
 * component's own lift, rotor angle and limits. A change to Fly therefore changes this helicopter
 * too.
 */
#include "game/vehicles/HeliMovement_MultiplePads.h"

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/HeliMovement.h"
#include "game/vehicles/MultiplePads.h"

void HeliMovement_MultiplePads::OnStart() {
    if (started_)
        return;
    // Set before the lookup, so a missing body is reported once and not searched for again.
    started_ = true;
    rb.Reset(GetSceneObject().GetComponent<engine::RigidBody>());
    if (!rb)
        engine::DebugLog::Error("HeliMovement_MultiplePads on \"" + GetSceneObject().Path() +
                                "\" has no RigidBody on its object; the helicopter stays put");
}

void HeliMovement_MultiplePads::OnPhysicsStep() {
    if (!rb)
        return;
    // Without a pads object the axes stay zero: the lift holds its value, while the limit torques
    // still act.
    HeliMovement::Sticks sticks;
    if (const MultiplePads* p = pads.Get()) {
        sticks.leftX = p->X_L;
        sticks.leftY = p->Y_L;
        sticks.rightX = p->X_R;
        sticks.rightY = p->Y_R;
    }
    // Fly writes `speed` and `angle` back. From a lift of 5, Y_R at 1 and verticalSpeed 0.1 give
    // 5.1 after one step.
    HeliMovement::Fly(*rb, sticks, speed, rotSpeed, verticalSpeed, helixSpeed, helix.Get(), angle,
                      applyLimitAngles, limAngleX, limitAngleZ);
}

void HeliMovement_MultiplePads::Describe(engine::TypeBuilder<HeliMovement_MultiplePads>& type) {
    type.Setting("pads", &HeliMovement_MultiplePads::pads);
    type.Setting("speed", &HeliMovement_MultiplePads::speed).Unit("N");
    type.Setting("rotSpeed", &HeliMovement_MultiplePads::rotSpeed).Unit("N*m");
    type.Setting("verticalSpeed", &HeliMovement_MultiplePads::verticalSpeed).Unit("N");
    type.Setting("helixSpeed", &HeliMovement_MultiplePads::helixSpeed);
    type.Setting("helix", &HeliMovement_MultiplePads::helix);
    type.State("angle", &HeliMovement_MultiplePads::angle).Unit("deg");
    type.Setting("applyLimitAngles", &HeliMovement_MultiplePads::applyLimitAngles);
    type.Setting("limAngleX", &HeliMovement_MultiplePads::limAngleX).Unit("deg").Range(0, 180);
    type.Setting("limitAngleZ", &HeliMovement_MultiplePads::limitAngleZ).Unit("deg").Range(0, 180);
    type.State("rb", &HeliMovement_MultiplePads::rb);
}
