#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Transform;
}

// A thumb pad on the UI: the knob follows the pointer while the pad is dragged, held within Radi
// pixels of its rest position, and X, Y report the offset (each in [-1, 1], length <= 1).
// ondrag() while dragged, onrelease() when let go, StartTimer() at press and StopTimer() at
// release can be bound to any UI events; on a UI element the pad also takes its own pointer
// events (press: StartTimer and drag; drag; release: onrelease and StopTimer). Positions are
// screen pixels (an overlay canvas's world space).
//
// ondrag() reads the mouse position, which on a touch screen is the first finger only; the pad's
// own events use the finger that pressed it, so that two pads can be held at once.
class Pad : public engine::Component,
            public engine::ui::IPointerDownHandler,
            public engine::ui::IDragHandler,
            public engine::ui::IPointerUpHandler {
public:
    engine::Ref<engine::Transform> topPad;  // the knob

private:
    engine::Vector3 initialPos;  // the knob's rest position, read when first enabled

public:
    float X = 0.0f;
    float Y = 0.0f;
    float Radi = 70.0f;  // px

private:
    float startTimer = 0.0f;  // s, clock times of the last press and release
    float stopTimer = 0.0f;

public:
    float trigTime = 0.0f;   // s: the longest press that counts as a tap
    bool triggered = false;  // the last press was a tap (nothing reads it yet)

    void OnStart() override;
    void OnFrame() override {}

    virtual void ondrag();
    virtual void onrelease();
    virtual void StartTimer();
    virtual void StopTimer();
    // ondrag() for a pointer at `pointer` (screen pixels).
    void DragTo(const engine::Vector3& pointer);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    const engine::Vector3& InitialPos() const { return initialPos; }

    static void Describe(engine::TypeBuilder<Pad>& type);

private:
    bool started_ = false;
};
