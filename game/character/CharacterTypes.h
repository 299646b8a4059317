#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the character components (controller, input sources), their records and enums, and
// the character contracts with their operations. Call after the engine modules' registrations.
void RegisterCharacterTypes(engine::TypeRegistry& registry);
