#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the geometric records and flags of the character helpers.
void RegisterUtilityTypes(engine::TypeRegistry& registry);
