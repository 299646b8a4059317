/*
 * Exposes the rectangle's four stored values by name; edges and centre are computed from them.
 */
#include "engine/render/Rect.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void Rect::Describe(TypeBuilder<Rect>& type) {
    type.Setting("x", &Rect::x);
    type.Setting("y", &Rect::y);
    type.Setting("width", &Rect::width);
    type.Setting("height", &Rect::height);
}

}  // namespace engine
