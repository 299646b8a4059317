#pragma once

namespace engine {
class TypeRegistry;
}

namespace content {

// Makes the humanoid reachable by name from scene files: the template (content generator)
// "Humanoid" that builds the player character, its controller "HumanoidController", and each clip
// as "Humanoid/<clip name>". Call after the engine's types are registered.
void RegisterHumanoidTypes(engine::TypeRegistry& registry);

}  // namespace content
