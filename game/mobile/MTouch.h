#pragma once
#include "engine/core/Ref.h"
#include "engine/core/WorldLatch.h"
#include "engine/math/Vector2.h"
#include "game/mobile/MTouchManager.h"

namespace Tarnwick::Mobile {

// Static access to the one touch manager. It binds on first use; once the bound manager is gone
// (its scene unloaded) every query answers 0, (0, 0) or false and never reaches it.
class MTouch {
public:
    static float GetVertical();
    static float GetHorizontal();
    static float GetVerticalRaw();
    static float GetHorizontalRaw();
    static engine::Vector2 GetDirection();
    static bool GetSwipe(SwipeDirection swipeDirection);

    // The bound manager, binding on the first call; null once it is gone.
    static MTouchManager* TouchManagerInstance();

private:
    static inline engine::Ref<MTouchManager> bound_;
    static inline engine::WorldLatch bindAttempted_;  // binds once per World
};

}  // namespace Tarnwick::Mobile
