#pragma once
#include <string>

#include "engine/app/ScenarioFile.h"

namespace engine {

// Where the scenario runner sends the input events of its timeline (key, axis, button, mouse,
// touch, gamepad, gamepads). An implementation queues them on the input module's scripted source,
// so that the game reads them through the same input paths as a player's.
class ScenarioInput {
public:
    virtual ~ScenarioInput() = default;
    // Before the run: false with `error` when the event names something the input module does not
    // know (a key or gamepad axis name).
    virtual bool Check(const ScenarioEvent& event, std::string& error) const = 0;
    // Queues the event for the next frame's input poll.
    virtual void Deliver(const ScenarioEvent& event) = 0;
};

}  // namespace engine
