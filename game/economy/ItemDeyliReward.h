#pragma once
#include <memory>

#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Sprite.h"

// One day of the daily-reward calendar, as the designer sets it in the scene.
struct ItemDeyliReward {
    enum class Type { MONEY = 0, SCENE = 1 };

    std::shared_ptr<engine::ui::Sprite> SpriteItem;  // picture on the day's tile
    Type TypeReward = Type::MONEY;
    int Reward = 1;  // money, or the build index of the scene to unlock

    bool operator==(const ItemDeyliReward&) const = default;

    static void Describe(engine::TypeBuilder<ItemDeyliReward>& type);
};
