#include "engine/app/ScenarioScriptedInput.h"

#include "engine/core/World.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/Touch.h"

namespace engine {

ScenarioScriptedInput::ScenarioScriptedInput(World& world) {
    system_ = world.GetSystem<InputSystem>();
    if (!system_)
        system_ = &world.AddSystem<InputSystem>();
    source_ = &system_->AddSource<ScriptedInputSource>();
}

ScenarioScriptedInput::~ScenarioScriptedInput() = default;

bool ScenarioScriptedInput::Check(const ScenarioEvent& event, std::string& error) const {
    // Keys, pad axes and touch phases are checked when the file is read; named axes and
    // buttons only exist in the running game's input configuration.
    const InputEvent& input = event.input;
    if (input.type != InputEvent::Type::NamedAxis && input.type != InputEvent::Type::NamedButton)
        return true;
    if (system_->NameIndex(input.name) >= 0)
        return true;
    error = std::string(input.type == InputEvent::Type::NamedAxis ? "axis" : "button") + " \"" +
            input.name + "\" is not in the input configuration";
    return false;
}

void ScenarioScriptedInput::Deliver(const ScenarioEvent& event) {
    source_->Push(event.input);
}

}  // namespace engine
