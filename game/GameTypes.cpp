#include "game/GameTypes.h"

#include "game/camera/CameraTypes.h"
#include "game/character/CharacterTypes.h"
#include "game/scene/SceneTypes.h"
#include "game/utility/UtilityTypes.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterUtilityTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterCameraTypes(registry);
    RegisterSceneTypes(registry);
}
