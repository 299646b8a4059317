#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/economy/DayliRewardStage.h"
#include "game/economy/ItemDeyliReward.h"

// One day's tile in the daily-reward panel. The manager gives it its day number and reward; an
// unlocked tile's button claims the reward.
class DayliReward_ItemPanel : public engine::Component {
public:
    using Stage = DayliRewardStage;

    int id = 0;                                     // day number, from 1
    engine::Ref<engine::SceneObject> m_PanelClose;  // overlay shown on locked days

    // Fills the tile for `Reward` in `stage`; an unlocked tile's button then claims it.
    void SetReward(const ItemDeyliReward& Reward, Stage stage);
    // The click action of an unlocked tile: pays or unlocks, then marks the day collected.
    void Claim();

    Stage GetStage() const { return stage; }
    const std::string& RewardText() const { return rewardText; }
    const std::string& DayText() const { return dayText; }
    bool Interactable() const { return interactable; }
    const engine::Color& DisabledColor() const { return disabledColor; }

    static void Describe(engine::TypeBuilder<DayliReward_ItemPanel>& type);

private:
    ItemDeyliReward reward;
    Stage stage = Stage::Lock;
    bool claimable = false;  // the claim action is on the button
    std::string rewardText;
    std::string dayText;
    bool interactable = true;
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool value);
    void SetDisabledColor(const engine::Color& colour);
    void ShowTexts();
};
