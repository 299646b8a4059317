#pragma once
#include <array>
#include <string_view>

namespace Tarnwick {

// Names of the input axes and buttons the game reads through the input facade. The platform's
// input configuration (and the touch controls) must define every one of them.
struct INC {
    INC() = delete;

    static constexpr std::string_view CHAR_VERTICAL = "Vertical";
    static constexpr std::string_view CHAR_HORIZONTAL = "Horizontal";
    static constexpr std::string_view CAM_HORIZONTAL = "Mouse X";
    static constexpr std::string_view CAM_VERTICAL = "Mouse Y";
    static constexpr std::string_view MOUSE_WHEEL = "Mouse ScrollWheel";
    static constexpr std::string_view CROUCH = "Crouch";
    static constexpr std::string_view SPRINT = "Sprint";
    static constexpr std::string_view GRAB = "Grab";
    // Declared and listed, but nothing reads it.
    static constexpr std::string_view WALK = "Light Walk";
    static constexpr std::string_view JUMP = "Jump";

    // Axes read as floats in [-1, 1]; the wheel as a signed scroll step.
    static constexpr std::array<std::string_view, 5> Axes = {
        CHAR_VERTICAL, CHAR_HORIZONTAL, CAM_VERTICAL, CAM_HORIZONTAL, MOUSE_WHEEL};
    // Buttons read as went-down-this-frame, held, released-this-frame.
    static constexpr std::array<std::string_view, 5> Buttons = {CROUCH, SPRINT, GRAB, WALK, JUMP};
};

}  // namespace Tarnwick
