/*
 * Turns pointer events on two on-screen sticks and a set of named buttons into controlHub
 * commands. The event handlers only change private state: a press claims a stick or sets a button
 * flag, a drag moves the stick its pointer claimed, and a release clears the lot. OnLateFrame then
 * copies that state to the hub, but only while a touch is active, for one more pass after a
 * release, or for a pending ESP toggle. Between touches the hub is left alone, so another control
 * source can write to it.
 */
#include "game/vehicles/BikeTouchControl.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicles/UiPlacement.h"
#include "game/vehicles/controlHub.h"

using engine::Vector2;
using engine::Vector3;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

namespace {

// Centre (screen pixels) and half width of a stick base.
void Geometry(const RectTransform& base, Vector2& centre, float& radius) {
    // Corners 0 and 2 are diagonally opposite: (100, 100) and (300, 300) give centre (200, 200)
    // and radius 100.
    Vector3 c[4];
    base.GetWorldCorners(c);
    centre = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    radius = (c[2].x - c[0].x) * 0.5f;
}

}  // namespace

void BikeTouchControl::OnStart() {
    if (!hub) {
        if (engine::SceneObject* o = engine::World::Current().Find("gameScenario"))
            hub.Reset(o->GetComponent<controlHub>());
    }
}

// Climbs from `object` through its parents, so a press on anything nested under the stick base, at
// whatever depth, counts as a press on the stick.
bool BikeTouchControl::Within(const engine::SceneObject* object, const RectTransform* base) {
    if (!object || !base)
        return false;
    for (const engine::Transform* t = &object->GetTransform(); t; t = t->GetParent()) {
        if (&t->GetSceneObject() == &base->GetSceneObject())
            return true;
    }
    return false;
}

// Stores the stick value as an offset from the centre in units of the radius, limited to length 1,
// and draws the knob at the same spot. With centre (200, 200) and radius 100, a touch at (350,
// 200) gives (1.5, 0), cut to (1, 0), and the knob stops at (300, 200). A base without width
// yields zero instead of a division by zero.
void BikeTouchControl::Move(Stick& stick, const RectTransform* base, RectTransform* knob,
                            const Vector2& screen) {
    if (!base)
        return;
    Vector2 centre;
    float radius = 0.0f;
    Geometry(*base, centre, radius);
    Vector2 v = radius > 0.0f ? (screen - centre) / radius : Vector2();
    const float length = v.Magnitude();
    if (length > 1.0f)
        v = v / length;
    stick.value = v;
    if (knob)
        PlaceAtWorld(knob->GetTransform(), {centre.x + v.x * radius, centre.y + v.y * radius,
                                            knob->GetTransform().Position().z});
}

void BikeTouchControl::OnPointerDown(PointerEventData& eventData) {
    const engine::SceneObject* pressed = eventData.pointerPressRaycast.gameObject.Get();
    if (!pressed)
        pressed = eventData.rawPointerPress;
    eventData.useDragThreshold = false;
    if (Within(pressed, rightStick.Get())) {
        right_.pointer = eventData.pointerId;
        Move(right_, rightStick.Get(), rightKnob.Get(), eventData.position);
    } else if (Within(pressed, leftStick.Get())) {
        left_.pointer = eventData.pointerId;
        Move(left_, leftStick.Get(), leftKnob.Get(), eventData.position);
    } else if (pressed) {
        // A button, by its name (or the name of the button it is part of).
        for (const engine::Transform* t = &pressed->GetTransform(); t; t = t->GetParent()) {
            // A name that is not listed moves the search up to the parent; the first listed one
            // ends it, so one press sets at most one flag.
            const std::string_view name = t->GetSceneObject().Name();
            if (name == "Button_X")
                rearBrake_ = true;
            else if (name == "Button_R")
                restart_ = true;
            else if (name == "Button_Rf")
                fullRestart_ = true;
            else if (name == "Button_rev")
                reverse_ = true;
            else if (name == "Button_E")
                toggleEsp_ = true;
            else
                continue;
            break;
        }
    }
    // Set for every press, even one that hit no control, so OnLateFrame writes the hub from here
    // until the release.
    active_ = true;
}

void BikeTouchControl::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId == right_.pointer)
        Move(right_, rightStick.Get(), rightKnob.Get(), eventData.position);
    else if (eventData.pointerId == left_.pointer)
        Move(left_, leftStick.Get(), leftKnob.Get(), eventData.position);
}

void BikeTouchControl::OnPointerUp(PointerEventData&) {
    ResetAll();
}

// Clears both sticks and the held buttons together, whichever pointer was lifted. `toggleEsp_` is
// left out on purpose of the reset: a tap that ends before the next OnLateFrame still switches the
// mode.
void BikeTouchControl::ResetAll() {
    right_ = {};
    left_ = {};
    for (auto* stick : {&rightStick, &leftStick}) {
        RectTransform* base = stick->Get();
        RectTransform* knob = (stick == &rightStick ? rightKnob : leftKnob).Get();
        if (base && knob) {
            Vector2 centre;
            float radius = 0.0f;
            Geometry(*base, centre, radius);
            PlaceAtWorld(knob->GetTransform(),
                         {centre.x, centre.y, knob->GetTransform().Position().z});
        }
    }
    rearBrake_ = restart_ = fullRestart_ = reverse_ = false;
    active_ = false;
    // Asks for one last write with everything at zero; without it the hub would keep the final
    // throttle and steering after the finger is gone.
    flush_ = true;
}

void BikeTouchControl::OnLateFrame() {
    controlHub* c = hub.Get();
    if (!c || (!active_ && !flush_ && !toggleEsp_))
        return;
    // Handled apart from the other commands because it flips the hub's value instead of
    // overwriting it, so it must run once per press.
    if (toggleEsp_) {
        c->ESPMode = !c->ESPMode;
        toggleEsp_ = false;
    }
    if (!active_ && !flush_)
        return;
    flush_ = false;
    c->Vertical = right_.value.y;
    c->Horizontal = right_.value.x;
    c->VerticalMassShift = left_.value.y;
    c->HorizontalMassShift = left_.value.x;
    c->rearBrakeOn = rearBrake_;
    c->restartBike = restart_;
    c->fullRestartBike = fullRestart_;
    // A press asks once; the request then waits in the record until the bike takes it.
    if (reverse_ || !active_)
        c->reverse = reverse_;
    // Dropped after one write, so holding the button does not raise the request again on later
    // frames.
    reverse_ = false;
}

void BikeTouchControl::Describe(engine::TypeBuilder<BikeTouchControl>& type) {
    type.Setting("hub", &BikeTouchControl::hub);
    type.Setting("rightStick", &BikeTouchControl::rightStick);
    type.Setting("leftStick", &BikeTouchControl::leftStick);
    type.Setting("rightKnob", &BikeTouchControl::rightKnob);
    type.Setting("leftKnob", &BikeTouchControl::leftKnob);
}
