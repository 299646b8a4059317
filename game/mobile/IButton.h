#pragma once
#include <string>

namespace Tarnwick::Mobile {

// What the touch registry reads of an on-screen button.
class IButton {
public:
    virtual ~IButton() = default;
    virtual const std::string& GetButtonName() const = 0;
    // Pressed during this frame.
    virtual bool OnPressed() const = 0;
    // Held down.
    virtual bool OnHold() const = 0;
    // Released during this frame.
    virtual bool OnReleased() const = 0;
    // A long press has just completed; `time` (seconds) becomes the threshold of the next press.
    virtual bool OnLongPress(float time) = 0;
};

}  // namespace Tarnwick::Mobile
