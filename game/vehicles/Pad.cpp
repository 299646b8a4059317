/*
 * Converts a pointer position into a knob position and two axes. Presses, drag events and ondrag
 * all end in DragTo, and a release goes through onrelease, which recentres the pad. Offsets are
 * measured from the rest position read in OnStart, so that has to run before the first drag.
 */
#include "game/vehicles/Pad.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "game/vehicles/UiPlacement.h"

using engine::Vector3;

void Pad::OnStart() {
    if (started_)
        return;
    // A later call must not read the position again: a displaced knob would become the new rest
    // position.
    started_ = true;
    if (topPad)
        initialPos = topPad->Position();
}

void Pad::ondrag() {
    // On a touch screen the pointer is the primary touch.
    DragTo(engine::Input::MousePosition());
}

void Pad::DragTo(const Vector3& pointer) {
    const Vector3 offset = pointer - initialPos;
    const float d = offset.Magnitude();
    // With Radi 70, an offset of (35, 0) gives X = 0.5. An offset of (300, 400) has d = 500, so X,
    // Y are 0.6, 0.8 and the knob stops at (42, 56) from rest.
    if (d <= Radi) {
        if (topPad)
            PlaceAtWorld(*topPad, pointer);
        X = offset.x / Radi;
        Y = offset.y / Radi;
    } else {
        if (topPad)
            PlaceAtWorld(*topPad, initialPos + offset / d * Radi);
        X = offset.x / d;
        Y = offset.y / d;
    }
}

void Pad::onrelease() {
    if (topPad)
        PlaceAtWorld(*topPad, initialPos);
    X = 0.0f;
    Y = 0.0f;
}

void Pad::StartTimer() {
    startTimer = static_cast<float>(engine::Time::GameTime());
}

void Pad::StopTimer() {
    stopTimer = static_cast<float>(engine::Time::GameTime());
    // The comparison is strict, so a trigTime of 0 never counts a press as a tap.
    triggered = stopTimer - startTimer < trigTime;
}

void Pad::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // Lets small movements arrive as drags at once, without first crossing the event system's
    // threshold.
    eventData.useDragThreshold = false;
    StartTimer();
    DragTo({eventData.position.x, eventData.position.y, 0.0f});
}

void Pad::OnDrag(engine::ui::PointerEventData& eventData) {
    DragTo({eventData.position.x, eventData.position.y, 0.0f});
}

void Pad::OnPointerUp(engine::ui::PointerEventData&) {
    onrelease();
    StopTimer();
}

void Pad::Describe(engine::TypeBuilder<Pad>& type) {
    type.Setting("topPad", &Pad::topPad);
    type.State("initialPos", &Pad::initialPos);
    type.Setting("X", &Pad::X).Range(-1, 1);
    type.Setting("Y", &Pad::Y).Range(-1, 1);
    type.Setting("Radi", &Pad::Radi).Unit("px").Range(0.001, 100000);
    type.State("startTimer", &Pad::startTimer).Unit("s");
    type.State("stopTimer", &Pad::stopTimer).Unit("s");
    type.Setting("trigTime", &Pad::trigTime).Unit("s");
    type.State("triggered", &Pad::triggered);
    type.Method("ondrag", &Pad::ondrag);
    type.Method("onrelease", &Pad::onrelease);
    type.Method("StartTimer", &Pad::StartTimer);
    type.Method("StopTimer", &Pad::StopTimer);
}
