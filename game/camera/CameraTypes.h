#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the camera components (the orbit camera with its sprint field of view, the shake and
// the obstacle-avoiding boom), their settings records and enums. Call after the engine's and the
// character's registrations: the camera refers to the controller and to engine types.
void RegisterCameraTypes(engine::TypeRegistry& registry);
