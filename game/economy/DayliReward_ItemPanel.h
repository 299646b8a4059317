#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/DayliRewardStage.h"
#include "game/economy/ItemDeyliReward.h"

// One day's tile in the daily-reward panel. The manager gives it its day number and reward; an
// unlocked tile's button claims the reward.
class DayliReward_ItemPanel : public engine::Component {
public:
    using Stage = DayliRewardStage;

    int id = 0;                                     // day number, from 1
    engine::Ref<engine::SceneObject> m_PanelClose;  // overlay shown on locked days
    engine::Ref<engine::ui::Image> m_ImageItem;
    engine::Ref<engine::ui::Text> t_Reward;
    engine::Ref<engine::ui::Text> t_Day;

    // Fills the tile for `Reward` in `stage`; an unlocked tile's button then claims it.
    void SetReward(const ItemDeyliReward& Reward, Stage stage);
    // The click action of an unlocked tile: pays or unlocks, then marks the day collected.
    void Claim();

    Stage GetStage() const { return stage; }
    const std::string& RewardText() const { return rewardText; }
    const std::string& DayText() const { return dayText; }
    engine::ui::Button* GetButton() const { return b_Button.Get(); }

    static void Describe(engine::TypeBuilder<DayliReward_ItemPanel>& type);

private:
    engine::Ref<engine::ui::Button> b_Button;  // found among the tile's children
    ItemDeyliReward reward;
    Stage stage = Stage::Lock;
    bool claimable = false;  // the claim action is on the button
    bool listening = false;  // the claim action was added to b_Button
    std::string rewardText;
    std::string dayText;

    void SetInteractable(bool value);
    void SetDisabledColor(const engine::Color& colour);
    void ShowTexts();
};
