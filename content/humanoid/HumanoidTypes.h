#pragma once

namespace engine {
class TypeRegistry;
}

namespace content {

// Makes the humanoid's controller and clips reachable by name from scene files: the controller
// as the global asset "Humanoid", each clip as "Humanoid/<clip name>". Call after the engine's
// types are registered.
void RegisterHumanoidTypes(engine::TypeRegistry& registry);

}  // namespace content
