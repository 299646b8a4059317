#pragma once

namespace engine {
class TypeRegistry;
}

// The touch controls: joysticks, buttons, the touch manager, the registry and the touch source.
void RegisterMobileTypes(engine::TypeRegistry& registry);
