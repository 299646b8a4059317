/*
 * Defines the shared default navigation (Automatic mode) and exposes the mode as a setting.
 */
#include "engine/ui/Navigation.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine::ui {

const Navigation Navigation::defaultNavigation{};

void Navigation::Describe(TypeBuilder<Navigation>& type) {
    type.Setting("mode", &Navigation::mode);
}

}  // namespace engine::ui
