/*
 * Registers the five input queries by name, each forwarding to the virtual method of the active
 * source.
 */
#include "game/character/InputController.h"

#include <string>

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void InputController::Describe(engine::TypeBuilder<InputController>& type) {
    using C = InputController;
    // The name arrives as an owned string, which outlives the call and so keeps the string_view
    // made from it valid.
    type.Method("GetAxis", [](C& c, std::string name) { return c.GetAxis(name); });
    type.Method("GetAxisRaw", [](C& c, std::string name) { return c.GetAxisRaw(name); });
    type.Method("GetButtonDown", [](C& c, std::string name) { return c.GetButtonDown(name); });
    type.Method("GetButton", [](C& c, std::string name) { return c.GetButton(name); });
    type.Method("GetButtonUp", [](C& c, std::string name) { return c.GetButtonUp(name); });
}

}  // namespace Tarnwick::Runtime
