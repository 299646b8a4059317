#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the body components (ragdoll, health and its damage forwarder, respawn, screen fade),
// their settings records and enums. Call after the character's and the camera's registrations:
// the ragdoll refers to the orbit camera, the health to the camera shake's settings.
void RegisterBodyTypes(engine::TypeRegistry& registry);
