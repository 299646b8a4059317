#pragma once
#include "engine/math/Vector2.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/mobile/ITouchManager.h"
#include "game/mobile/Singleton.h"

namespace Tarnwick::Mobile {

// Turns the screen's raw touches into camera-turning axes and a swipe detector, every frame. Any
// drag of a pixel or more per frame reads as +-1 on the axes, so the camera turns at a fixed rate
// while a finger moves; with several fingers down the last one listed decides.
class MTouchManager : public Singleton<MTouchManager>, public ITouchManager {
public:
    static constexpr const char* FULL_NAME = "Tarnwick.Mobile.MTouchManager";

    float GetVertical() const override { return vertical; }
    float GetHorizontal() const override { return horizontal; }
    int GetVertialRaw() const override;
    int GetHorizontalRaw() const override;
    engine::Vector2 GetDirection() const override { return direction; }
    bool GetSwipe(SwipeDirection swipeDirection) const override;

    bool GetDetectSwipeOnlyAfterRelease() const { return detectSwipeOnlyAfterRelease; }
    void SetDetectSwipeOnlyAfterRelease(bool value) { detectSwipeOnlyAfterRelease = value; }
    float GetMinDistanceForSwipe() const { return minDistanceForSwipe; }
    void SetMinDistanceForSwipe(float value) { minDistanceForSwipe = value; }
    // Off by default. On: a touch that began on a UI control (a joystick, a button) is left out,
    // so a thumb on the joystick never turns the camera while the other thumb drags.
    bool GetIgnoreTouchesOnControls() const { return ignoreTouchesOnControls; }
    void SetIgnoreTouchesOnControls(bool value) { ignoreTouchesOnControls = value; }

    void OnFrame() override;

    static void Describe(engine::TypeBuilder<MTouchManager>& type);

protected:
    virtual void DetectSwipe();
    bool SwipeDistanceCheckMet() const;
    bool IsVerticalSwipe() const;
    bool IsHorizontalSwipe() const;
    float GetVerticalSwipeDistance() const;
    float GetHorizontalSwipeDistance() const;
    // True when the finger's touch began on a UI control (see ignoreTouchesOnControls).
    virtual bool BeganOnControl(int fingerId, engine::Vector2 position);

private:
    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = 20.0f;  // pixels along one axis
    bool ignoreTouchesOnControls = false;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    engine::Vector2 direction;
    SwipeDirection swipeDirection = SwipeDirection::None;
    engine::Vector2 pressedPosition;
    engine::Vector2 releasedPosition;

    // Fingers (by id) left out because they began on a control; a fixed set, no allocation.
    static constexpr int MAX_IGNORED = 16;
    int ignored_[MAX_IGNORED] = {};
    int ignoredCount_ = 0;
    bool IsIgnored(int fingerId) const;
    void Forget(int fingerId);
};

}  // namespace Tarnwick::Mobile
