#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

// A UI drag area that turns a third-person camera round a character: dragging sideways turns
// the look angle; the camera eases towards the new rotation and stays m_Distance behind and
// m_Height above the character.
class RatateCamera : public engine::Component, public engine::ui::IDragHandler {
public:
    engine::Ref<engine::Transform> m_TPS_Camera;
    engine::Ref<engine::Transform> m_TPS_Character;
    float m_RotationSensitivity = 0.1f;  // degrees per pixel of drag
    float m_SpeedRotation = 10.0f;       // easing rate towards the target rotation, per second
    float m_Distance = 5.0f;             // m behind the character
    float m_Height = 1.0f;               // m above it
    float m_TiltAngle = 15.0f;           // degrees the camera looks down

    void OnCreate() override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnLateFrame() override;

    float LookAngle() const { return lookAngle; }

    static void Describe(engine::TypeBuilder<RatateCamera>& type);

private:
    float lookAngle = 0.0f;  // degrees round the vertical; the scene sets where it starts
    engine::Quaternion rotation = engine::Quaternion::identity;

    void PlaceCamera(engine::Transform& camera, const engine::Transform& character) const;
};
