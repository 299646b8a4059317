/*
 * Forwards camera-drag and swipe queries to the bound touch manager and substitutes neutral values
 * when there is none. Every query obtains the manager through TouchManagerInstance, so whichever
 * comes first does the binding.
 */
#include "game/mobile/MTouch.h"

#include "engine/core/World.h"

namespace Tarnwick::Mobile {

// Setting the latch before asking for the instance limits binding to one attempt per World, even
// when it yields null. Calls made without a World do not use up that attempt.
MTouchManager* MTouch::TouchManagerInstance() {
    if (!bindAttempted_.IsSet() && engine::World::HasCurrent()) {
        bindAttempted_.Set();
        bound_.Reset(MTouchManager::Instance());
    }
    return bound_.Get();
}

float MTouch::GetVertical() {
    MTouchManager* m = TouchManagerInstance();
    return m ? m->GetVertical() : 0.0f;
}

float MTouch::GetHorizontal() {
    MTouchManager* m = TouchManagerInstance();
    return m ? m->GetHorizontal() : 0.0f;
}

float MTouch::GetVerticalRaw() {
    MTouchManager* m = TouchManagerInstance();
    return m ? static_cast<float>(m->GetVertialRaw()) : 0.0f;
}

float MTouch::GetHorizontalRaw() {
    MTouchManager* m = TouchManagerInstance();
    return m ? static_cast<float>(m->GetHorizontalRaw()) : 0.0f;
}

engine::Vector2 MTouch::GetDirection() {
    MTouchManager* m = TouchManagerInstance();
    return m ? m->GetDirection() : engine::Vector2();
}

bool MTouch::GetSwipe(SwipeDirection swipeDirection) {
    MTouchManager* m = TouchManagerInstance();
    return m && m->GetSwipe(swipeDirection);
}

}  // namespace Tarnwick::Mobile
