/*
 * Registers all of the game's types by calling each module's own function in turn.
 */
#include "game/GameTypes.h"

#include "game/body/BodyTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/character/CharacterExtrasTypes.h"
#include "game/character/CharacterTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/mobile/MobileTypes.h"
#include "game/scene/SceneTypes.h"
#include "game/utility/UtilityTypes.h"
#include "game/vehicles/VehiclesTypes.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // The sequence matters: a module may refer to types of those before it, so a new one goes
    // after the modules it builds on.
    RegisterUtilityTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterCameraTypes(registry);
    RegisterVehiclesTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterSceneTypes(registry);
    RegisterMobileTypes(registry);
    RegisterBodyTypes(registry);
    RegisterCharacterExtrasTypes(registry);
}
