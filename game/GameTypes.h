#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every game component, contract, record and enum, in dependency order (utility,
// character, camera, ...). Call after engine::RegisterEngineTypes.
void RegisterGameTypes(engine::TypeRegistry& registry);
