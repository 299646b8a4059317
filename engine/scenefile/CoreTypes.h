#pragma once

namespace engine {

class TypeRegistry;

// Registers SceneObject (name, tag, layer, active, pose; SetActive and Destroy), Component
// (enabled), Transform (local and world pose) and the asset kinds of this module (curves,
// templates). Call before any other module's Register<Module>Types.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace engine
