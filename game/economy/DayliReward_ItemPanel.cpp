/*
 * Shows one calendar day and pays its reward when clicked. SetReward copies the reward and sets
 * the texts, overlay and button for the given stage; for an unlocked day it also arms the claim.
 * Claim then pays through the wallet or unlocks a scene, and stores the day as collected so that
 * the next start shows it that way. The claimable flag links the two and lets a reward be paid
 * once per arming.
 */
#include "game/economy/DayliReward_ItemPanel.h"

#include "engine/core/DebugLog.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/Utility.h"

namespace {

std::string Numbered(const char* prefix, int number) {
    return std::string(prefix) + " " + std::to_string(number);
}

}  // namespace

void DayliReward_ItemPanel::SetReward(const ItemDeyliReward& Reward, Stage newStage) {
    // Kept as a copy because Claim reads it later, when the button is clicked.
    reward = Reward;
    stage = newStage;
    // Disarmed first, so a tile refilled as locked or collected cannot pay even though its
    // listener is still on the button.
    claimable = false;
    if (engine::ui::Image* image = m_ImageItem.Get())
        image->SetSprite(Reward.SpriteItem);
    b_Button.Reset(GetSceneObject().GetComponentInChildren<engine::ui::Button>(true));
    // Hidden for every stage here; only the Lock case shows it again.
    if (engine::SceneObject* overlay = m_PanelClose.Get())
        overlay->SetActive(false);
    dayText = Numbered("Day", id);
    switch (newStage) {
        case Stage::Unlock:
            // The number is the day, not the amount: a money reward on day 3 reads "Money 3".
            rewardText =
                Numbered(Reward.TypeReward != ItemDeyliReward::Type::MONEY ? "Scene" : "Money", id);
            claimable = true;
            // The listener is added once per tile. Without the flag, each refill as unlocked would
            // add another one.
            if (engine::ui::Button* button = b_Button.Get(); button && !listening) {
                // The listener holds a Ref instead of a raw this, so a click finds out whether the
                // tile still exists before claiming.
                engine::Ref<DayliReward_ItemPanel> self(this);
                button->OnClick().AddListener([self] {
                    if (DayliReward_ItemPanel* tile = self.Get())
                        tile->Claim();
                });
                listening = true;
            }
            break;
        case Stage::Collected:
            SetInteractable(false);
            rewardText = "Collected";
            break;
        case Stage::Lock:
            rewardText = "Lock";
            SetDisabledColor(engine::Color::white);
            SetInteractable(false);
            if (engine::SceneObject* overlay = m_PanelClose.Get())
                overlay->SetActive(true);
            break;
    }
    ShowTexts();
}

// Pays first and records afterwards. The return for a missing wallet comes before any state
// changes, so the tile stays armed and can be clicked again.
void DayliReward_ItemPanel::Claim() {
    if (!claimable)
        return;
    switch (reward.TypeReward) {
        case ItemDeyliReward::Type::SCENE:
            // For a scene reward the number is the scene's build index, the one
            // DayliReward_SceneLoader checks.
            Utility::SetUnlockScene(reward.Reward);
            break;
        case ItemDeyliReward::Type::MONEY: {
            MoneySystem* wallet = MoneySystem::Instance();
            if (!wallet) {
                // Marking the day collected now would lose the money for good.
                engine::DebugLog::Warning("daily reward of day " + std::to_string(id) +
                                          ": no wallet in the scene; the reward stays unclaimed");
                return;
            }
            wallet->AddMoney(reward.Reward);
            break;
        }
        default:
            break;  // an unknown kind pays nothing
    }
    claimable = false;
    // The disabled colour is set before the button is disabled, so a day claimed just now turns
    // green.
    SetDisabledColor(engine::Color::green);
    SetInteractable(false);
    stage = Stage::Collected;
    // Without this stored stage, the manager would offer the day again at the next start.
    Utility::SetStageButtonDayliReward(id, Stage::Collected);
}

void DayliReward_ItemPanel::SetInteractable(bool value) {
    if (engine::ui::Button* button = b_Button.Get())
        button->Interactable(value);
}

void DayliReward_ItemPanel::SetDisabledColor(const engine::Color& colour) {
    if (engine::ui::Button* button = b_Button.Get()) {
        // Changes one colour and writes the whole block back, which keeps the button's other
        // colours.
        engine::ui::ColorBlock colors = button->Colors();
        colors.disabledColor = colour;
        button->SetColors(colors);
    }
}

void DayliReward_ItemPanel::ShowTexts() {
    if (engine::ui::Text* text = t_Reward.Get())
        text->SetText(rewardText);
    if (engine::ui::Text* text = t_Day.Get())
        text->SetText(dayText);
}

void DayliReward_ItemPanel::Describe(engine::TypeBuilder<DayliReward_ItemPanel>& type) {
    type.Setting("id", &DayliReward_ItemPanel::id);
    type.Setting("m_PanelClose", &DayliReward_ItemPanel::m_PanelClose);
    type.State("stage", &DayliReward_ItemPanel::stage);
    type.State("rewardText", &DayliReward_ItemPanel::rewardText);
    type.State("dayText", &DayliReward_ItemPanel::dayText);
    type.Setting("m_ImageItem", &DayliReward_ItemPanel::m_ImageItem);
    type.Setting("t_Reward", &DayliReward_ItemPanel::t_Reward);
    type.Setting("t_Day", &DayliReward_ItemPanel::t_Day);
    type.State("b_Button", &DayliReward_ItemPanel::b_Button);
    type.Method("Claim", &DayliReward_ItemPanel::Claim);
}
