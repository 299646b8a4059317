#pragma once
#include <string>
#include <string_view>

namespace Tarnwick::Mobile {

// What the touch registry reads of an on-screen joystick.
class IJoystick {
public:
    virtual ~IJoystick() = default;
    // Axis name of the vertical / horizontal component ("Vertical", "Horizontal").
    virtual const std::string& GetVerticalName() const = 0;
    virtual const std::string& GetHorizontalName() const = 0;
    // The component named `axis` in [-1, 1]; 0 for a name the joystick does not carry.
    virtual float GetAxis(std::string_view axis) const = 0;
    // The snapped component (-1, 0 or 1); 0 for a name the joystick does not carry.
    virtual float GetAxisRaw(std::string_view axis) const = 0;
    virtual float GetHorizontal() const = 0;
    virtual float GetVertical() const = 0;
    virtual float GetHorizontalRaw() const = 0;
    virtual float GetVerticalRaw() const = 0;
};

}  // namespace Tarnwick::Mobile
