/*
 * Registers a calendar day's picture, reward kind and reward value as settings under their field
 * names.
 */
#include "game/economy/ItemDeyliReward.h"

void ItemDeyliReward::Describe(engine::TypeBuilder<ItemDeyliReward>& type) {
    type.Setting("SpriteItem", &ItemDeyliReward::SpriteItem);
    type.Setting("TypeReward", &ItemDeyliReward::TypeReward);
    type.Setting("Reward", &ItemDeyliReward::Reward);
}
