/*
 * Reads the touches once per frame and turns them into axis values, a direction and a swipe.
 * OnFrame writes the state that the getters return. For swipes, pressedPosition holds the finger's
 * latest point and releasedPosition the point the distance is measured from; DetectSwipe compares
 * the two. A detected swipe stays readable until a later one replaces it or a frame has no
 * touches.
 */
#include "game/mobile/MTouchManager.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"

namespace Tarnwick::Mobile {

using engine::Input;
using engine::TouchPhase;

int MTouchManager::GetVertialRaw() const {
    return static_cast<int>(std::ceil(vertical));
}

int MTouchManager::GetHorizontalRaw() const {
    return static_cast<int>(std::ceil(horizontal));
}

// Asking for None answers false even while no swipe is set.
bool MTouchManager::GetSwipe(SwipeDirection wanted) const {
    return wanted != SwipeDirection::None && wanted == swipeDirection;
}

void MTouchManager::OnFrame() {
    if (Input::TouchCount() == 0) {
        vertical = 0.0f;
        horizontal = 0.0f;
        direction = engine::Vector2();
        swipeDirection = SwipeDirection::None;
        // With no finger down no id can still be in use, so this also drops ids whose end was not
        // seen.
        ignoredCount_ = 0;
        return;
    }
    for (const engine::Touch& touch : Input::Touches()) {
        if (ignoreTouchesOnControls) {
            // What a finger landed on is asked only when it begins; the id then keeps it left out
            // even if it slides off the control. Once 16 ids are held, a further finger is handled
            // as an ordinary touch.
            if (touch.phase == TouchPhase::Began &&
                BeganOnControl(touch.fingerId, touch.position) && ignoredCount_ < MAX_IGNORED)
                ignored_[ignoredCount_++] = touch.fingerId;
            if (IsIgnored(touch.fingerId)) {
                // The id is released on the touch's last phase so that a later touch with the same
                // id is judged afresh.
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)
                    Forget(touch.fingerId);
                continue;
            }
        }
        // The movement is cut to one unit per axis, not normalised: a delta of (12, -0.4) gives
        // horizontal 1 and vertical -0.4.
        vertical = engine::Mathf::Clamp(touch.deltaPosition.y, -1.0f, 1.0f);
        horizontal = engine::Mathf::Clamp(touch.deltaPosition.x, -1.0f, 1.0f);
        direction = engine::Vector2(horizontal, vertical);
        switch (touch.phase) {
            case TouchPhase::Began:
                // Both points start at the finger, so a new touch begins with a swipe distance of
                // 0.
                releasedPosition = touch.position;
                pressedPosition = touch.position;
                break;
            case TouchPhase::Moved:
                // The reference point stays put until a swipe counts, so slow drags add up: at 8
                // pixels a frame the distance reads 8, 16, 24 and passes the default 20 on the
                // third move.
                if (!detectSwipeOnlyAfterRelease) {
                    pressedPosition = touch.position;
                    DetectSwipe();
                }
                break;
            case TouchPhase::Ended:
                pressedPosition = touch.position;
                DetectSwipe();
                break;
            default:
                break;
        }
    }
}

// From (100, 100) to (130, 105) dx is 30 and dy is 5, which gives Right. Equal distances count as
// horizontal.
void MTouchManager::DetectSwipe() {
    if (!SwipeDistanceCheckMet())
        return;
    const float dx = pressedPosition.x - releasedPosition.x;
    const float dy = pressedPosition.y - releasedPosition.y;
    if (IsVerticalSwipe())
        swipeDirection = dy > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    else
        swipeDirection = dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    // The next swipe is measured from here, so a continuing drag must cover the minimum distance
    // again.
    releasedPosition = pressedPosition;
}

// One axis alone must exceed the minimum: with the default 20, a diagonal of 15 by 15 does not
// count although it is about 21 long.
bool MTouchManager::SwipeDistanceCheckMet() const {
    return GetVerticalSwipeDistance() > minDistanceForSwipe ||
           GetHorizontalSwipeDistance() > minDistanceForSwipe;
}

bool MTouchManager::IsVerticalSwipe() const {
    return GetVerticalSwipeDistance() > GetHorizontalSwipeDistance();
}

bool MTouchManager::IsHorizontalSwipe() const {
    return GetVerticalSwipeDistance() < GetHorizontalSwipeDistance();
}

float MTouchManager::GetVerticalSwipeDistance() const {
    return std::fabs(pressedPosition.y - releasedPosition.y);
}

float MTouchManager::GetHorizontalSwipeDistance() const {
    return std::fabs(pressedPosition.x - releasedPosition.x);
}

// Without a current event system the answer is false.
bool MTouchManager::BeganOnControl(int fingerId, engine::Vector2) {
    // Pointer events are dispatched before the frame's updates, so the event system already
    // knows what this touch landed on.
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    return events && events->IsPointerOverGameObject(fingerId);
}

bool MTouchManager::IsIgnored(int fingerId) const {
    for (int i = 0; i < ignoredCount_; ++i) {
        if (ignored_[i] == fingerId)
            return true;
    }
    return false;
}

void MTouchManager::Forget(int fingerId) {
    for (int i = 0; i < ignoredCount_; ++i) {
        if (ignored_[i] == fingerId) {
            // The last id fills the gap, so order is not kept: forgetting 3 in 3, 7, 9 leaves 9,
            // 7.
            ignored_[i] = ignored_[--ignoredCount_];
            return;
        }
    }
}

void MTouchManager::Describe(engine::TypeBuilder<MTouchManager>& type) {
    type.Setting("detectSwipeOnlyAfterRelease", &MTouchManager::GetDetectSwipeOnlyAfterRelease,
                 &MTouchManager::SetDetectSwipeOnlyAfterRelease);
    type.Setting("minDistanceForSwipe", &MTouchManager::GetMinDistanceForSwipe,
                 &MTouchManager::SetMinDistanceForSwipe)
        .Unit("px");
    type.Setting("ignoreTouchesOnControls", &MTouchManager::GetIgnoreTouchesOnControls,
                 &MTouchManager::SetIgnoreTouchesOnControls);
    type.State("vertical", &MTouchManager::vertical);
    type.State("horizontal", &MTouchManager::horizontal);
    type.State("direction", &MTouchManager::direction);
    type.State("swipeDirection", &MTouchManager::swipeDirection);
    type.State("pressedPosition", &MTouchManager::pressedPosition);
    type.State("releasedPosition", &MTouchManager::releasedPosition);
    type.Method("GetSwipe", &MTouchManager::GetSwipe);
}

}  // namespace Tarnwick::Mobile
