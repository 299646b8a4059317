#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"

// A level button that loads the scene of `BuildIndexScene` only while a scene reward has
// unlocked it; entering uses the unlock up.
class DayliReward_SceneLoader : public engine::Component {
public:
    int BuildIndexScene = 1;

    // The button's click action.
    void Press();

    void OnStart() override;

    static void Describe(engine::TypeBuilder<DayliReward_SceneLoader>& type);

private:
    engine::Ref<engine::ui::Button> button;
};
