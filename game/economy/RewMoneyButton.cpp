/*
 * Credits MoneyAdd in Finished; AddMoney then updates the label and listeners. Without a wallet
 * nothing happens.
 */
#include "game/economy/RewMoneyButton.h"

#include "game/economy/MoneySystem.h"

void RewMoneyButton::Finished() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->AddMoney(MoneyAdd);
}

void RewMoneyButton::Describe(engine::TypeBuilder<RewMoneyButton>& type) {
    type.Setting("MoneyAdd", &RewMoneyButton::MoneyAdd);
}
