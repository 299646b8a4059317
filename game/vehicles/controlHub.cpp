/*
 * Describes the command record's fields to the type registry by name.
 */
#include "game/vehicles/controlHub.h"

void controlHub::Describe(engine::TypeBuilder<controlHub>& type) {
    // The range belongs to the description: the fields are plain floats that C++ code can set
    // directly, so control sources must keep to -1 .. 1 themselves.
    type.Setting("Vertical", &controlHub::Vertical).Range(-1, 1);
    type.Setting("Horizontal", &controlHub::Horizontal).Range(-1, 1);
    type.Setting("VerticalMassShift", &controlHub::VerticalMassShift).Range(-1, 1);
    type.Setting("HorizontalMassShift", &controlHub::HorizontalMassShift).Range(-1, 1);
    type.Setting("ESPMode", &controlHub::ESPMode);
    type.Setting("rearBrakeOn", &controlHub::rearBrakeOn);
    type.Setting("restartBike", &controlHub::restartBike);
    type.Setting("fullRestartBike", &controlHub::fullRestartBike);
    type.Setting("reverse", &controlHub::reverse);
}
