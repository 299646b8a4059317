/*
 * Registers both fade directions by name, so that callback lists can cover and clear the screen.
 */
#include "game/character/IScreenFade.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IScreenFade::Describe(engine::TypeBuilder<IScreenFade>& type) {
    type.Method("InFade", &IScreenFade::InFade);
    type.Method("OutFade", &IScreenFade::OutFade);
}

}  // namespace Tarnwick::Runtime
