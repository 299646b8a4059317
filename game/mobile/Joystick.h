#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/mobile/IJoystick.h"
#include "game/mobile/JoystickOptions.h"

namespace engine {
class Camera;
}

namespace Tarnwick::Mobile {

// An on-screen joystick: a touch area (its own rectangle) holding a round background with a
// stick inside. A finger pressing or dragging on the area sets a value in the unit circle from
// its offset to the background's centre, moves the stick, and answers the two axis names. Only
// pointer events change the value.
class Joystick : public engine::Component,
                 public IJoystick,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IPointerUpHandler {
public:
    // Sector bounds (degrees from up) of the 8-way raw reading.
    static constexpr float SNAP_VERTICAL_MORE = 67.5f;
    static constexpr float SNAP_VERTICAL_LESS = 112.5f;
    static constexpr float SNAP_HORIZONTAL_MORE = 157.5f;
    static constexpr float SNAP_HORIZONTAL_LESS = 22.5f;

    const std::string& GetVerticalName() const override { return vertical; }
    const std::string& GetHorizontalName() const override { return horizontal; }
    float GetAxis(std::string_view axis) const override;
    float GetAxisRaw(std::string_view axis) const override;
    float GetHorizontal() const override { return input.x; }
    float GetVertical() const override { return input.y; }
    float GetHorizontalRaw() const override {
        return SnapFloat(input.x, JoystickOptions::Horizontal);
    }
    float GetVerticalRaw() const override { return SnapFloat(input.y, JoystickOptions::Vertical); }
    engine::Vector2 GetDirection() const { return input; }

    void SetVerticalName(std::string name) { vertical = std::move(name); }
    void SetHorizontalName(std::string name) { horizontal = std::move(name); }
    float GetStickRange() const { return stickRange; }
    void SetStickRange(float value);
    float GetDeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    JoystickOptions GetJoystickOptions() const { return joystickOptions; }
    void SetJoystickOptions(JoystickOptions value) { joystickOptions = value; }
    engine::ui::RectTransform* GetBackgroundTransform() const { return backgroundTransform.Get(); }
    void SetBackgroundTransform(engine::ui::RectTransform* rect) {
        backgroundTransform.Reset(rect);
    }
    engine::ui::RectTransform* GetStickTransform() const { return strickTransform.Get(); }
    void SetStickTransform(engine::ui::RectTransform* rect) { strickTransform.Reset(rect); }

    void OnCreate() override;
    void OnStart() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<Joystick>& type);

protected:
    // Dead zone and unit-circle limit of the value just measured.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                             const engine::Camera* cam);
    // A screen point as an anchored position for the background inside the touch area.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;

    engine::Ref<engine::ui::RectTransform> backgroundTransform;
    engine::Ref<engine::ui::RectTransform> strickTransform;
    engine::Ref<engine::ui::RectTransform> baseRect;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Camera* _camera = nullptr;  // the canvas camera as of the last drag
    engine::Vector2 input;

private:
    std::string vertical;
    std::string horizontal;
    float stickRange = 1.0f;
    float deadZone = 0.0f;
    JoystickOptions joystickOptions = JoystickOptions::Both;

    void FormatInput();
    float SnapFloat(float value, JoystickOptions snapAxis) const;
};

}  // namespace Tarnwick::Mobile
