/*
 * Enters the vehicle components in the type registry, pairing each class with the string it is
 * looked up by.
 */
#include "game/vehicles/VehiclesTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/vehicles/BikeAudio.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeKeyboardControl.h"
#include "game/vehicles/BikeSkid.h"
#include "game/vehicles/BikeTouchControl.h"
#include "game/vehicles/HeliMovement.h"
#include "game/vehicles/HeliMovement_MultiplePads.h"
#include "game/vehicles/MultiplePads.h"
#include "game/vehicles/Pad.h"
#include "game/vehicles/SkidMarksDestr.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/carScript.h"
#include "game/vehicles/controlHub.h"
#include "game/vehicles/test_pad_Editor.h"

// Add needs the full class, so a new component takes both an include above and a line here. The
// strings stand apart from the C++ names: renaming a class is harmless to lookups as long as its
// string stays, while changing a string breaks whatever refers to the component by it.
void RegisterVehiclesTypes(engine::TypeRegistry& registry) {
    registry.Add<controlHub>("controlHub");
    registry.Add<BikeController>("BikeController");
    registry.Add<BikeKeyboardControl>("BikeKeyboardControl");
    registry.Add<BikeTouchControl>("BikeTouchControl");
    registry.Add<carScript>("carScript");
    registry.Add<BikeAudio>("BikeAudio");
    registry.Add<BikeSkid>("BikeSkid");
    registry.Add<SkidMarksDestr>("SkidMarksDestr");
    registry.Add<Pad>("Pad");
    registry.Add<HeliMovement>("HeliMovement");
    registry.Add<MultiplePads>("MultiplePads");
    registry.Add<HeliMovement_MultiplePads>("HeliMovement_MultiplePads");
    registry.Add<test_pad_Editor>("test_pad_Editor");
    registry.Add<VehicleCamera>("VehicleCamera");
}
