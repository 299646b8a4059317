#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the character extras: IK, footsteps and surfaces, grabbing, event triggers and
// moving platforms.
void RegisterCharacterExtrasTypes(engine::TypeRegistry& registry);
