#include "game/economy/MoneyUI.h"

#include "game/economy/MoneySystem.h"

void MoneyUI::SetMoney(int value) {
    shown = std::to_string(value);
}

void MoneyUI::OnStart() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->SetUiManager(this);
}

void MoneyUI::Describe(engine::TypeBuilder<MoneyUI>& type) {
    type.State("shown", &MoneyUI::shown);
}
