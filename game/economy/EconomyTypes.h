#pragma once

namespace engine {
class TypeRegistry;
}

// The wallet, pickups, paid buttons, daily rewards, rewarded adverts, scene flow and teleports.
void RegisterEconomyTypes(engine::TypeRegistry& registry);
