#include "game/character/TPCInput.h"

#include "engine/core/World.h"

namespace Tarnwick::Runtime {

InputController* TPCInput::Source() {
    if (!bound.IsSet()) {
        // No world yet means no scene to find a source in: stay unbound until there is one.
        if (!engine::World::HasCurrent())
            return nullptr;
        // Latched before the search, so a search that finds nothing is not repeated on every
        // query.
        bound.Set();
        standIn.reset();
        InputController* found = InputController::Instance();
        inputController.Reset(found);
        // Has to be made now, while the source that creates it still exists.
        if (found != nullptr)
            standIn = found->CreateStandIn();
    }
    if (InputController* source = inputController.Get())
        return source;
    return standIn.get();
}

InputController* TPCInput::BoundSource() {
    Source();
    return inputController.Get();
}

float TPCInput::GetAxis(std::string_view axisName) {
    InputController* source = Source();
    return source ? source->GetAxis(axisName) : 0.0f;
}

float TPCInput::GetAxisRaw(std::string_view axisName) {
    InputController* source = Source();
    return source ? source->GetAxisRaw(axisName) : 0.0f;
}

bool TPCInput::GetButtonDown(std::string_view butoonName) {
    InputController* source = Source();
    return source ? source->GetButtonDown(butoonName) : false;
}

bool TPCInput::GetButton(std::string_view buttonName) {
    InputController* source = Source();
    return source ? source->GetButton(buttonName) : false;
}

bool TPCInput::GetButtonUp(std::string_view buttonName) {
    InputController* source = Source();
    return source ? source->GetButtonUp(buttonName) : false;
}

}  // namespace Tarnwick::Runtime
