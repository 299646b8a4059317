#include "game/scene/SceneTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/scene/PauseMenu.h"
#include "game/scene/SettingsPanel.h"

void RegisterSceneTypes(engine::TypeRegistry& registry) {
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<SettingsPanel>("SettingsPanel");
}
