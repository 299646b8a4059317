/*
 * Turns scenario input events into calls on a scripted source registered with the world's input
 * system. The constructor finds or adds that system and keeps pointers to it and to the new
 * source, which the other methods share. Check looks names up and changes nothing, while Deliver
 * drives the source and has no way to report an error, so an event should pass Check before it is
 * delivered.
 */
#include "engine/app/ScenarioScriptedInput.h"

#include "engine/core/World.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyCodeSuggestion.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
// Text other than the four names tested here, the empty string included, counts as a cancelled
// touch. Check does not look at the phase either.
TouchPhase PhaseOf(const std::string& name) {
    if (name == "began")
        return TouchPhase::Began;
    if (name == "moved")
        return TouchPhase::Moved;
    if (name == "stationary")
        return TouchPhase::Stationary;
    if (name == "ended")
        return TouchPhase::Ended;
    return TouchPhase::Cancelled;
}
}  // namespace

ScenarioScriptedInput::ScenarioScriptedInput(World& world) {
    system_ = world.GetSystem<InputSystem>();
    if (!system_)
        system_ = &world.AddSystem<InputSystem>();
    // Both pointers are borrowed and the bridge deletes neither, so it must not be used after the
    // world is gone.
    source_ = &system_->AddSource<ScriptedInputSource>();
}

ScenarioScriptedInput::~ScenarioScriptedInput() = default;

bool ScenarioScriptedInput::Check(const ScenarioEvent& event, std::string& error) const {
    using Kind = ScenarioEvent::Kind;
    switch (event.kind) {
        case Kind::Key:
            if (ParseKeyCode(event.name))
                return true;
            error = "unknown key \"" + event.name + "\"" + KeyCodeSuggestion(event.name);
            return false;
        case Kind::Gamepad:
            if (ParseGamepadAxis(event.name))
                return true;
            error = "unknown gamepad axis \"" + event.name +
                    "\" (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)";
            return false;
        case Kind::Axis:
        case Kind::Button:
            // Axes and buttons share one name lookup; the kind only changes the wording of the
            // message.
            if (system_->NameIndex(event.name) >= 0)
                return true;
            error = std::string(event.kind == Kind::Axis ? "axis" : "button") + " \"" + event.name +
                    "\" is not in the input configuration";
            return false;
        // Mouse, touch and pad-count events pass without a test.
        default:
            return true;
    }
}

void ScenarioScriptedInput::Deliver(const ScenarioEvent& event) {
    using Kind = ScenarioEvent::Kind;
    switch (event.kind) {
        case Kind::Key:
            // The name is parsed again here, and one that does not parse is skipped without a
            // message.
            if (auto key = ParseKeyCode(event.name))
                source_->SetKey(*key, event.down);
            break;
        case Kind::Axis:
            source_->SetAxis(event.name, event.value);
            break;
        case Kind::Button:
            source_->SetButton(event.name, event.down);
            break;
        case Kind::Mouse:
            // In the order a recording lists them: motion, wheel, position.
            if (event.dx != 0.0f || event.dy != 0.0f)
                source_->MouseMove(event.dx, event.dy);
            if (event.wheel != 0.0f)
                source_->MouseWheel(event.wheel);
            // Position needs its own flag because (0, 0) is a real position, whereas zero motion
            // or zero wheel simply means nothing to send.
            if (event.hasPosition)
                source_->SetMousePosition(event.x, event.y);
            break;
        case Kind::Touch:
            source_->TouchEvent(event.touchId, PhaseOf(event.phase), event.x, event.y);
            break;
        case Kind::Gamepad:
            if (auto axis = ParseGamepadAxis(event.name))
                source_->SetGamepadAxis(*axis, event.value);
            break;
        case Kind::Gamepads:
            source_->SetGamepadCount(static_cast<int>(event.value));
            break;
        default:
            break;
    }
}

}  // namespace engine
