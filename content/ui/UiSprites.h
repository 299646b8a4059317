#pragma once

#include <memory>

namespace engine {
class TypeRegistry;
}  // namespace engine
namespace engine::ui {
class Sprite;
}  // namespace engine::ui

// The UI's sprites drawn in code: white shapes with anti-aliased edges (images tint them), found
// by resource path.
class UiSprites {
public:
    // A ring: the background of on-screen joysticks. `size` pixels square.
    static std::shared_ptr<engine::ui::Sprite> HandleOutline(int size = 256);
    // A filled disc: the stick of on-screen joysticks.
    static std::shared_ptr<engine::ui::Sprite> HandlePlain(int size = 256);

    // Registers "Sprites/Handles/Handle_Outline" and "Sprites/Handles/Handle_Plain".
    static void Register(engine::TypeRegistry& registry);
};
