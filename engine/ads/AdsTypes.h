#pragma once

namespace engine {

class TypeRegistry;

// The advertising service component and its result enum.
void RegisterAdsTypes(TypeRegistry& registry);

}  // namespace engine
