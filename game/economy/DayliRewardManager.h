#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/economy/DayliReward_Panel.h"
#include "game/economy/ItemDeyliReward.h"

class DayliReward_ItemPanel;

// The daily-reward calendar of a scene. Each calendar day on which the scene starts opens the
// next day of `Rewards`; opened days stay claimable until the calendar wraps around. The panel
// opens at start when some opened day is unclaimed.
class DayliRewardManager : public engine::Component {
public:
    static constexpr const char* DRC = "DRC";

    // The newest opened day, 1 .. N (0: never started).
    int DayliRewardCounter() const;
    DayliReward_Panel* GetPanel() const { return Panel.Get(); }
    void SetPanel(DayliReward_Panel* panel) { Panel.Reset(panel); }
    const std::shared_ptr<engine::Template>& GetItemPanelTemplate() const {
        return ItemPanelTemplate;
    }
    void SetItemPanelTemplate(std::shared_ptr<engine::Template> tile) {
        ItemPanelTemplate = std::move(tile);
    }
    // One reward per calendar day; the length is the calendar's N.
    const std::vector<ItemDeyliReward>& GetRewards() const { return Rewards; }
    void SetRewards(std::vector<ItemDeyliReward> rewards) { Rewards = std::move(rewards); }

    // Tiles stand in a row centred in the content, this many canvas units apart.
    float tileSpacing = 130.0f;

    // The tiles made at start, day 1 first.
    const std::vector<engine::Ref<DayliReward_ItemPanel>>& Tiles() const { return tiles; }

    void OnStart() override;

    static void Describe(engine::TypeBuilder<DayliRewardManager>& type);

private:
    engine::Ref<DayliReward_Panel> Panel;
    std::shared_ptr<engine::Template> ItemPanelTemplate;
    std::vector<ItemDeyliReward> Rewards;
    std::string m_NameScene;
    std::vector<engine::Ref<DayliReward_ItemPanel>> tiles;

    void SetCounter(int value);
    void CheckDateLaunch();
    void InitDay();
};
