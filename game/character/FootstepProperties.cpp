/*
 * Gives bounds-checked access by index to the surface list and exposes that list as a single
 * setting.
 */
#include "game/character/FootstepProperties.h"

namespace Tarnwick::Runtime {

// Returns a copy, so a changed entry has to go back through SetProperty.
FootstepProperty FootstepProperties::GetProperty(int index) const {
    if (index < 0 || index >= GetLength())
        return FootstepProperty::Empty;
    return properties[static_cast<std::size_t>(index)];
}

void FootstepProperties::SetProperty(int index, FootstepProperty property) {
    if (index < 0 || index >= GetLength())
        return;
    properties[static_cast<std::size_t>(index)] = std::move(property);
}

void FootstepProperties::Describe(engine::TypeBuilder<FootstepProperties>& type) {
    type.Setting("properties", &FootstepProperties::properties);
}

}  // namespace Tarnwick::Runtime
