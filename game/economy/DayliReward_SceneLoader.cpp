/*
 * Lets a button load a scene that a claimed reward has unlocked. OnStart connects Press to the
 * button on the same object, and Press checks the stored unlock, clears it and loads the scene.
 */
#include "game/economy/DayliReward_SceneLoader.h"

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "game/economy/Utility.h"

void DayliReward_SceneLoader::OnStart() {
    button.Reset(GetSceneObject().GetComponent<engine::ui::Button>());
    if (engine::ui::Button* b = button.Get()) {
        // The Ref lets a click after this component is gone do nothing.
        engine::Ref<DayliReward_SceneLoader> self(this);
        b->OnClick().AddListener([self] {
            if (DayliReward_SceneLoader* loader = self.Get())
                loader->Press();
        });
    }
}

void DayliReward_SceneLoader::Press() {
    const bool unlocked = Utility::GetUnlockScene(BuildIndexScene);
    engine::DebugLog::Info(unlocked ? "True" : "False");
    if (!unlocked)
        return;
    // Locked again before loading, so one reward gives one entry.
    Utility::SetLockScene(BuildIndexScene);
    engine::World::Current().Scenes().LoadScene(BuildIndexScene);
}

void DayliReward_SceneLoader::Describe(engine::TypeBuilder<DayliReward_SceneLoader>& type) {
    type.Setting("BuildIndexScene", &DayliReward_SceneLoader::BuildIndexScene);
    type.Method("Press", &DayliReward_SceneLoader::Press);
}
