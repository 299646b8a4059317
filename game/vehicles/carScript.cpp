/*
 * Latches one key press into go and from then on sets the motor torque of both wheels every frame.
 */
#include "game/vehicles/carScript.h"

#include "engine/input/Input.h"
#include "engine/physics/WheelCollider.h"

void carScript::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space))
        go = true;
    if (!go)
        return;
    // Each wheel is tested by itself, so a body with just one assigned still drives.
    if (wheelRR)
        wheelRR->SetMotorTorque(static_cast<float>(enginePower));
    if (wheelRL)
        wheelRL->SetMotorTorque(static_cast<float>(enginePower));
}

void carScript::Describe(engine::TypeBuilder<carScript>& type) {
    type.Setting("wheelRR", &carScript::wheelRR);
    type.Setting("wheelRL", &carScript::wheelRL);
    type.Setting("enginePower", &carScript::enginePower).Unit("N*m");
    type.State("go", &carScript::go);
}
