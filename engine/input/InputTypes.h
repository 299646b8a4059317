#pragma once

namespace engine {

class TypeRegistry;

// Registers the enums game components use as fields: KeyCode (a key to wait for), TouchPhase,
// CursorLockMode and GamepadAxis.
void RegisterInputTypes(TypeRegistry& registry);

}  // namespace engine
