/*
 * Writes the balance into a text element. OnStart hands this label to the wallet, which answers at
 * once with SetMoney, so no change is awaited.
 */
#include "game/economy/MoneyUI.h"

#include "game/economy/MoneySystem.h"

void MoneyUI::SetMoney(int value) {
    shown = std::to_string(value);
    if (engine::ui::Text* label = MoneyText.Get())
        label->SetText(shown);
}

void MoneyUI::OnStart() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->SetUiManager(this);
}

void MoneyUI::Describe(engine::TypeBuilder<MoneyUI>& type) {
    type.Setting("MoneyText", &MoneyUI::MoneyText);
    type.State("shown", &MoneyUI::shown);
}
