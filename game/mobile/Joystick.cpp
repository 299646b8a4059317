/*
 * Converts a finger's offset from the background's centre into a two-axis value and places the
 * stick to match. A press is handled as a drag: OnDrag measures the offset, FormatInput removes a
 * disabled axis, and HandleInput applies the dead zone and the length limit. The result stays in
 * `input`, which the axis getters read, until another pointer event changes it. OnCreate finds the
 * canvas on which OnDrag depends.
 */
#include "game/mobile/Joystick.h"

#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tarnwick::Mobile {

using engine::Vector2;
using engine::ui::RectTransform;

float Joystick::GetAxis(std::string_view axis) const {
    // If both axes carry the same name, the vertical one answers, because it is tested first.
    if (axis == vertical)
        return input.y;
    if (axis == horizontal)
        return input.x;
    return 0.0f;
}

float Joystick::GetAxisRaw(std::string_view axis) const {
    if (axis == vertical)
        return SnapFloat(input.y, JoystickOptions::Vertical);
    if (axis == horizontal)
        return SnapFloat(input.x, JoystickOptions::Horizontal);
    return 0.0f;
}

void Joystick::SetStickRange(float value) {
    stickRange = std::fabs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::fabs(value);
}

void Joystick::OnCreate() {
    baseRect = GetSceneObject().GetComponent<RectTransform>();
    canvas = GetSceneObject().GetComponentInParent<engine::ui::Canvas>();
    if (!canvas)
        engine::DebugLog::Error("The Joystick is not placed inside a canvas");
}

void Joystick::OnStart() {
    stickRange = std::fabs(stickRange);
    deadZone = std::fabs(deadZone);
    input = Vector2();
    // OnDrag takes the background's position as its centre, which holds only with a centred pivot.
    if (RectTransform* background = backgroundTransform.Get())
        background->SetPivot(Vector2(0.5f, 0.5f));
    if (RectTransform* stick = strickTransform.Get()) {
        // With anchors and pivot in the middle, an anchored position of zero is the resting place,
        // and offsets can be written directly.
        stick->SetAnchorMin(Vector2(0.5f, 0.5f));
        stick->SetAnchorMax(Vector2(0.5f, 0.5f));
        stick->SetPivot(Vector2(0.5f, 0.5f));
        stick->SetAnchoredPosition(Vector2());
    }
}

void Joystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
    OnDrag(eventData);
}

void Joystick::OnDrag(engine::ui::PointerEventData& eventData) {
    engine::ui::Canvas* c = canvas.Get();
    RectTransform* background = backgroundTransform.Get();
    if (!c || !background)
        return;
    _camera = nullptr;
    if (c->GetRenderMode() == engine::ui::RenderMode::ScreenSpaceCamera)
        _camera = c->WorldCamera();
    // JoystickHandler may have moved the background just before this call, so it is laid out
    // before its position is read.
    background->Layout();
    const Vector2 centre = engine::ui::RectTransformUtility::WorldToScreenPoint(
        _camera, background->GetTransform().Position());
    const Vector2 radius = background->SizeDelta() * 0.5f;
    const float scale = c->ScaleFactor();
    // Guards the divisions below; the previous input stays in place.
    if (radius.x <= 0.0f || radius.y <= 0.0f || scale <= 0.0f)
        return;
    // The radius is in canvas units and the pointer in screen pixels, hence the scale. With a
    // 200-wide background and scale 2, a finger 50 pixels right of centre gives 50 / (100 * 2) =
    // 0.25.
    input = Vector2((eventData.position.x - centre.x) / (radius.x * scale),
                    (eventData.position.y - centre.y) / (radius.y * scale));
    // Must precede the magnitude: otherwise movement along a disabled axis would count toward the
    // dead zone and the limit.
    FormatInput();
    HandleInput(input.Magnitude(), input.Normalized(), radius, _camera);
    // Uses the value after HandleInput, so the stick shows what the getters report. An x of 0.25
    // with radius 100 and range 1 puts it 25 units to the right.
    if (RectTransform* stick = strickTransform.Get())
        stick->SetAnchoredPosition(
            Vector2(input.x * radius.x * stickRange, input.y * radius.y * stickRange));
}

void Joystick::OnPointerUp(engine::ui::PointerEventData&) {
    input = Vector2();
    if (RectTransform* stick = strickTransform.Get())
        stick->SetAnchoredPosition(Vector2());
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2, const engine::Camera*) {
    // A length equal to the dead zone still gives zero. Values above it are not rescaled: with a
    // dead zone of 0.2, a length of 0.3 stays 0.3, while 1.5 is cut to 1.
    if (magnitude <= deadZone)
        input = Vector2();
    else if (magnitude > 1.0f)
        input = normalised;
}

void Joystick::FormatInput() {
    if (joystickOptions == JoystickOptions::Vertical)
        input.x = 0.0f;
    else if (joystickOptions == JoystickOptions::Horizontal)
        input.y = 0.0f;
}

float Joystick::SnapFloat(float value, JoystickOptions snapAxis) const {
    if (value == 0.0f)
        return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    // With a single active axis there are no diagonals to separate, so the sign is enough.
    if (joystickOptions != JoystickOptions::Both)
        return sign;
    const float length = input.Magnitude();
    // Angle from straight up, 0 to 180 degrees and the same for left and right. The clamp keeps
    // rounding from pushing the ratio outside the domain of acos, and the length test avoids
    // dividing by zero.
    const float angle = length < 1e-6f
                            ? 0.0f
                            : std::acos(engine::Mathf::Clamp(input.y / length, -1.0f, 1.0f)) *
                                  engine::Mathf::Rad2Deg;
    switch (snapAxis) {
        case JoystickOptions::Horizontal:
            // Zero near straight up or down. Input (0.5, 0.5) is at 45 degrees, so both axes snap
            // to 1 and give a diagonal.
            return angle < SNAP_HORIZONTAL_LESS || angle > SNAP_HORIZONTAL_MORE ? 0.0f : sign;
        case JoystickOptions::Vertical:
            // Zero near the horizontal: input (0.9, 0.1) lies at about 84 degrees, so only the
            // horizontal axis reports.
            return angle > SNAP_VERTICAL_MORE && angle < SNAP_VERTICAL_LESS ? 0.0f : sign;
        case JoystickOptions::Both:
            break;
    }
    return value;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    RectTransform* base = baseRect.Get();
    RectTransform* background = backgroundTransform.Get();
    if (!base || !background)
        return Vector2();
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screenPosition,
                                                                              _camera, local))
        return Vector2();
    // The touch area's rectangle size (its size delta when both anchors coincide; the laid-out
    // size when it stretches, as a built left-half area does).
    const engine::Rect r = base->GetRect();
    const Vector2 size(r.width, r.height);
    const Vector2 anchorMax = background->AnchorMax();
    const Vector2 pivot = base->Pivot();
    // Adding the pivot share measures the point from the area's lower left corner; subtracting the
    // anchor share measures it from the background's anchor. For a 400 x 300 area with pivot 0.5
    // and anchor 0, local (-100, -50) becomes (100, 100).
    return Vector2(local.x - anchorMax.x * size.x + pivot.x * size.x,
                   local.y - anchorMax.y * size.y + pivot.y * size.y);
}

void Joystick::Describe(engine::TypeBuilder<Joystick>& type) {
    type.Setting("vertical", &Joystick::vertical);
    type.Setting("horizontal", &Joystick::horizontal);
    type.Setting("stickRange", &Joystick::GetStickRange, &Joystick::SetStickRange);
    type.Setting("deadZone", &Joystick::GetDeadZone, &Joystick::SetDeadZone).Range(0.0, 1.0);
    type.Setting("joystickOptions", &Joystick::joystickOptions);
    type.Setting("backgroundTransform", &Joystick::backgroundTransform);
    type.Setting("strickTransform", &Joystick::strickTransform);
    type.State("input", &Joystick::input);
    type.State("baseRect", &Joystick::baseRect);
    type.State("canvas", &Joystick::canvas);
    type.Method("GetAxis", [](Joystick& j, std::string axis) { return j.GetAxis(axis); });
    type.Method("GetAxisRaw", [](Joystick& j, std::string axis) { return j.GetAxisRaw(axis); });
}

}  // namespace Tarnwick::Mobile
