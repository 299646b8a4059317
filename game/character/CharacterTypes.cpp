/*
 * Fills the type registry with the character module's types, binding each C++ type to the string
 * it is known by. The calls run from the locomotion enum and the interfaces through the input
 * controllers to TPController and its nested types. The function keeps no state of its own;
 * everything goes into the registry passed in.
 */
#include "game/character/CharacterTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/character/ICameraFOV.h"
#include "game/character/IController.h"
#include "game/character/IDeathCamera.h"
#include "game/character/IHealth.h"
#include "game/character/IRagdoll.h"
#include "game/character/IRespawnManager.h"
#include "game/character/IRoutineCallbacks.h"
#include "game/character/IScreenFade.h"
#include "game/character/InputController.h"
#include "game/character/LocomotionType.h"
#include "game/character/StandaloneController.h"
#include "game/character/TPController.h"

// Each type describes itself next to its class; this is the list of what the character module
// offers scene files, probes and the inspector.
void RegisterCharacterTypes(engine::TypeRegistry& registry) {
    using namespace Tarnwick::Runtime;
    registry.AddEnum<LocomotionType>("LocomotionType");
    registry.AddInterface<IController>("IController");
    registry.AddInterface<IHealth>("IHealth");
    registry.AddInterface<IRagdoll>("IRagdoll");
    registry.AddInterface<ICameraFOV>("ICameraFOV");
    registry.AddInterface<IRoutineCallbacks>("IRoutineCallbacks");
    registry.AddInterface<IDeathCamera>("IDeathCamera");
    registry.AddInterface<IRespawnManager>("IRespawnManager");
    registry.AddInterface<IScreenFade>("IScreenFade");

    registry.AddAbstract<InputController>("InputController");
    // The second string names the base type, so it must match the name InputController is
    // registered under just above.
    registry.Add<StandaloneController>("StandaloneController", "InputController");

    // Nested types carry their owner's name as a prefix and are registered before TPController
    // itself.
    registry.AddRecord<TPController::Speed>("TPController.Speed");
    registry.AddRecord<TPController::OnWallStopProperties>("TPController.OnWallStopProperties");
    registry.AddEnum<TPController::SprintDirection>("TPController.SprintDirection");
    registry.Add<TPController>("TPController");
}
