/*
 * Copies the layout's one setting into the touch manager at start; when no manager is available,
 * the setting is not applied.
 */
#include "game/mobile/TouchLayout.h"

#include "game/mobile/MTouch.h"

namespace Tarnwick::Mobile {

void TouchLayout::OnStart() {
    if (MTouchManager* manager = MTouch::TouchManagerInstance())
        manager->SetIgnoreTouchesOnControls(ignoreTouchesOnControls);
}

void TouchLayout::Describe(engine::TypeBuilder<TouchLayout>& type) {
    type.Setting("ignoreTouchesOnControls", &TouchLayout::ignoreTouchesOnControls);
}

}  // namespace Tarnwick::Mobile
