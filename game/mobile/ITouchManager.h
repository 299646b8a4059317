/*
 * Lets callers read a drag as float axes, integer axes or one vector, and ask about one swipe
 * direction at a time, without depending on the implementation.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "game/mobile/SwipeDirection.h"

namespace Tarnwick::Mobile {

// Screen drags as camera axes, and swipes.
class ITouchManager {
public:
    virtual ~ITouchManager() = default;
    virtual float GetVertical() const = 0;
    virtual float GetHorizontal() const = 0;
    virtual int GetVertialRaw() const = 0;
    virtual int GetHorizontalRaw() const = 0;
    virtual engine::Vector2 GetDirection() const = 0;
    virtual bool GetSwipe(SwipeDirection swipeDirection) const = 0;
};

}  // namespace Tarnwick::Mobile
