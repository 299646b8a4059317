#pragma once

namespace engine {
class TypeRegistry;
}

// The motorbike (controller, control record and sources, sound, skid marks), the helicopter and
// its pads.
void RegisterVehiclesTypes(engine::TypeRegistry& registry);
