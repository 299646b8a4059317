#pragma once

namespace engine {

class TypeRegistry;

}  // namespace engine

namespace engine::ui {

// Canvases, rectangles, images, texts, buttons, the event system and their records and enums.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine::ui
