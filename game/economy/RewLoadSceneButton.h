#pragma once

#include "engine/scenefile/TypeRegistry.h"
#include "game/economy/RewardedManager.h"

// A button that shows a rewarded advert and loads the scene of `m_SceneBuildIndex` when it was
// watched to the end.
class RewLoadSceneButton : public RewardedButtonBase {
public:
    int GetSceneBuildIndex() const { return m_SceneBuildIndex; }
    void SetSceneBuildIndex(int index) { m_SceneBuildIndex = index; }

    static void Describe(engine::TypeBuilder<RewLoadSceneButton>& type);

protected:
    void Finished() override;

private:
    int m_SceneBuildIndex = 1;
};
