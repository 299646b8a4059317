#pragma once

#include "engine/scenefile/TypeRegistry.h"
#include "game/economy/RewardedManager.h"

// A button that shows a rewarded advert and pays `MoneyAdd` into the wallet when it was watched
// to the end.
class RewMoneyButton : public RewardedButtonBase {
public:
    int MoneyAdd = 100;

    static void Describe(engine::TypeBuilder<RewMoneyButton>& type);

protected:
    void Finished() override;
};
