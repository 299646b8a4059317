#pragma once
#include "engine/app/ScenarioInput.h"

namespace engine {

class InputSystem;
class ScriptedInputSource;
class World;

// The scenario input bridge onto the input module: events go to a scripted source of the world's
// input system (which is added when the world has none), so that the game reads them through the
// input configuration exactly as it reads a player's keyboard, pad and touches.
class ScenarioScriptedInput final : public ScenarioInput {
public:
    explicit ScenarioScriptedInput(World& world);
    ~ScenarioScriptedInput() override;

    // Keys and gamepad axes must have known names; named axes and buttons must be in the input
    // configuration.
    bool Check(const ScenarioEvent& event, std::string& error) const override;
    void Deliver(const ScenarioEvent& event) override;

private:
    InputSystem* system_ = nullptr;
    ScriptedInputSource* source_ = nullptr;
};

}  // namespace engine
