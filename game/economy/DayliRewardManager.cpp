/*
 * Advances the stored reward calendar when the scene starts and builds one tile per reward. The
 * counter of opened days and the stage of each day live in persistent storage, while the tiles are
 * rebuilt from them on each start. A day's tile follows from both: beyond the counter it is
 * locked, otherwise it is collected or claimable.
 */
#include "game/economy/DayliRewardManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DayliReward_ItemPanel.h"
#include "game/economy/Utility.h"

int DayliRewardManager::DayliRewardCounter() const {
    return engine::KeyValueStore::Instance().GetInt(DRC, 0);
}

void DayliRewardManager::SetCounter(int value) {
    engine::KeyValueStore::Instance().SetInt(DRC, value);
}

// Opens at most one day per start, however long the gap: a stored date five days old advances the
// counter by one, not five. A second start on the same day gives a difference of 0 and opens
// nothing.
void DayliRewardManager::CheckDateLaunch() {
    const long long stored = Utility::DayNumber(Utility::GetDataLaunchLevel(m_NameScene));
    const long long today = Utility::DayNumber(engine::Time::Today());
    // A stored date in the future (the clock was set back) opens nothing.
    if (stored <= today && today - stored >= 1)
        InitDay();
}

// With 7 rewards, a counter of 3 becomes 4, while a counter of 7 resets all seven stages and
// becomes 1.
void DayliRewardManager::InitDay() {
    Utility::SetDataLaunchLevel(m_NameScene);
    const int n = static_cast<int>(Rewards.size());
    int counter = DayliRewardCounter();
    if (counter >= n) {
        // The calendar is used up: a new cycle, and unclaimed days of the old one are lost.
        counter = 0;
        for (int day = 1; day <= n; ++day)
            Utility::SetStageButtonDayliReward(day, DayliRewardStage::Lock);
    }
    SetCounter(counter + 1);
}

void DayliRewardManager::OnStart() {
    // The scene name is the key of the stored launch date, so it must be set before
    // CheckDateLaunch.
    m_NameScene = engine::World::Current().Scenes().ActiveScene().Name();
    DayliReward_Panel* panel = Panel.Get();
    if (panel)
        panel->Close();
    // Must run before the counter is read below, as it may advance it; otherwise the newly opened
    // day would be shown as locked.
    CheckDateLaunch();
    const int counter = DayliRewardCounter();
    tiles.clear();
    for (std::size_t k = 0; k < Rewards.size(); ++k) {
        engine::SceneObject* object = nullptr;
        if (ItemPanelTemplate && panel && panel->Content) {
            object = ItemPanelTemplate->Instantiate(
                engine::Vector3::zero, engine::Quaternion::identity, panel->Content.Get());
        }
        DayliReward_ItemPanel* tile =
            object ? object->GetComponent<DayliReward_ItemPanel>() : nullptr;
        const int id = static_cast<int>(k) + 1;
        if (object)
            object->SetName("Day " + std::to_string(id));  // one path per tile
        if (tile) {
            // SetReward builds its texts from the id, and Claim stores the stage under it, so it
            // is set first.
            tile->id = id;
            tiles.emplace_back(tile);
        }
        if (auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr) {
            // Middle index of the row. Seven tiles give 3, so with a spacing of 130 they run from
            // -390 to 390.
            const float centre = 0.5f * static_cast<float>(Rewards.size() - 1);
            rect->SetAnchoredPosition({(static_cast<float>(k) - centre) * tileSpacing, 0.0f});
        }
        if (id > counter) {
            if (tile)
                tile->SetReward(Rewards[k], DayliRewardStage::Lock);
        } else if (Utility::GetStageButtonDayliReward(id) == DayliRewardStage::Collected) {
            if (tile)
                tile->SetReward(Rewards[k], DayliRewardStage::Collected);
        } else {
            // An opened day counts as claimable whenever its stored stage is not Collected.
            // InitDay resets stages to Lock and opening a day only moves the counter, so Unlock
            // need not be stored.
            if (tile)
                tile->SetReward(Rewards[k], DayliRewardStage::Unlock);
            if (panel && !panel->IsOpen())
                panel->Open();
        }
    }
}

void DayliRewardManager::Describe(engine::TypeBuilder<DayliRewardManager>& type) {
    type.Setting("Panel", &DayliRewardManager::Panel);
    type.Setting("ItemPanelTemplate", &DayliRewardManager::ItemPanelTemplate);
    type.Setting("Rewards", &DayliRewardManager::Rewards);
    type.Setting("tileSpacing", &DayliRewardManager::tileSpacing).Unit("canvas units");
    type.State("m_NameScene", &DayliRewardManager::m_NameScene);
    type.State("dayliRewardCounter", &DayliRewardManager::DayliRewardCounter);
}
