#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

// A minimal on-screen joystick on a UI image: dragging inside the background gives a direction
// (x right, z up, y always 0) of at most unit length, and moves the handle image (the first
// image among the children) up to a third of the background's size from the centre.
class JoystickScript : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IPointerUpHandler {
public:
    engine::Vector3 InputDirection() const { return inputDirection_; }

    void OnEnable() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<JoystickScript>& type);

private:
    engine::Ref<engine::ui::Image> backgroundImage;  // the image on this object
    engine::Ref<engine::ui::Image> handlerImage;     // the first image among the children
    engine::Vector3 inputDirection_;
    bool initialised_ = false;
};
