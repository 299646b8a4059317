/*
 * Registers the economy components, enums and record with the engine's type registry under their
 * text names. Everything goes through the single function RegisterEconomyTypes, grouped into
 * money, daily rewards, rewarded buttons, and scene and menu helpers. A second name passed to Add
 * gives the registered base type, and bases that belong to this group are added before the types
 * that name them.
 */
#include "game/economy/EconomyTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/economy/ButtonNextLevel.h"
#include "game/economy/CustomButton.h"
#include "game/economy/DayliRewardManager.h"
#include "game/economy/DayliReward_ItemPanel.h"
#include "game/economy/DayliReward_Panel.h"
#include "game/economy/DayliReward_SceneLoader.h"
#include "game/economy/FlyingText.h"
#include "game/economy/ItemDeyliReward.h"
#include "game/economy/MenuCursor.h"
#include "game/economy/MoneyButton.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/MoneyTrigger.h"
#include "game/economy/MoneyUI.h"
#include "game/economy/OnTriggerSceneLoader.h"
#include "game/economy/RewLoadSceneButton.h"
#include "game/economy/RewMoneyButton.h"
#include "game/economy/RewardedManager.h"
#include "game/economy/Teleport.h"
#include "game/economy/TriggerEnterTrue.h"

namespace {

// Describes the members common to the rewarded buttons once, on their base. It takes the builder
// that AddAbstract returns.
void DescribeRewardedButton(engine::TypeBuilder<RewardedButtonBase> type) {
    type.State("waiting", &RewardedButtonBase::Waiting);
    type.Method("Press", &RewardedButtonBase::Press);
}

}  // namespace

void RegisterEconomyTypes(engine::TypeRegistry& registry) {
    registry.Add<MoneySystem>("MoneySystem");
    registry.Add<MoneyUI>("MoneyUI");
    registry.Add<MoneyTrigger>("MoneyTrigger");
    registry.Add<FlyingText>("FlyingText");
    registry.Add<MoneyButton>("MoneyButton");
    // MoneyButton3 names MoneyButton as its base, whereas MoneyButton1 below is registered without
    // one.
    registry.Add<MoneyButton3>("MoneyButton3", "MoneyButton");
    registry.Add<MoneyButton1>("MoneyButton1");

    // The names in these lists are the text forms of the values, so a new enumerator needs an
    // entry here as well.
    registry.AddEnum<ItemDeyliReward::Type>(
        "ItemDeyliReward.Type",
        {{"MONEY", ItemDeyliReward::Type::MONEY}, {"SCENE", ItemDeyliReward::Type::SCENE}});
    // DayliReward_ItemPanel::Stage is an alias of DayliRewardStage, so the one enum is registered
    // under the nested name.
    registry.AddEnum<DayliRewardStage>("DayliReward_ItemPanel.Stage",
                                       {{"Collected", DayliRewardStage::Collected},
                                        {"Lock", DayliRewardStage::Lock},
                                        {"Unlock", DayliRewardStage::Unlock}});
    // A plain value type held in the manager's Rewards list, so it is added as a record and not as
    // a component.
    registry.AddRecord<ItemDeyliReward>("ItemDeyliReward");
    registry.Add<DayliReward_Panel>("DayliReward_Panel");
    registry.Add<DayliReward_ItemPanel>("DayliReward_ItemPanel");
    registry.Add<DayliRewardManager>("DayliRewardManager");
    registry.Add<DayliReward_SceneLoader>("DayliReward_SceneLoader");

    registry.Add<RewardedManager>("RewardedManager");
    // Added as abstract: it serves as the base name for the two buttons below and carries their
    // shared description.
    DescribeRewardedButton(registry.AddAbstract<RewardedButtonBase>("RewardedButtonBase"));
    registry.Add<RewMoneyButton>("RewMoneyButton", "RewardedButtonBase");
    registry.Add<RewLoadSceneButton>("RewLoadSceneButton", "RewardedButtonBase");

    registry.Add<ButtonNextLevel>("ButtonNextLevel");
    registry.Add<OnTriggerSceneLoader>("OnTriggerSceneLoader");
    registry.Add<TriggerEnterTrue>("TriggerEnterTrue");
    registry.Add<TriggerEnterTrue1>("TriggerEnterTrue1");
    registry.Add<TriggerEnterTrue2>("TriggerEnterTrue2");
    registry.Add<TriggerEnterTrue3>("TriggerEnterTrue3");
    registry.Add<TriggerEnterTrue4>("TriggerEnterTrue4");
    registry.Add<TriggerEnterTrue5>("TriggerEnterTrue5");
    registry.Add<Teleport>("Teleport");
    // The base here is the engine's own button, which this function does not register itself.
    registry.Add<CustomButton>("CustomButton", "Button");
    registry.Add<MenuCursor>("MenuCursor");
}
