#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scenefile/FieldValue.h"

namespace engine {

class Scene;

// The assets and templates a scene file (and the template files it includes) declared, by the
// names the files gave them, for as long as the scene is loaded. Components hold only the
// assets, so without this a probe of a file's material would print no name, and a scenario
// could not set one by name. Scene loading only; nothing on the per-frame path uses it.
class SceneAssets {
public:
    using Entries = std::vector<std::pair<std::string, AssetValue>>;

    // Called by the loader once `scene` has loaded; the scene keeps the entries alive.
    static void Attach(Scene& scene, Entries entries);
    // The asset of that name and kind (typeid(void): any kind) declared for `scene`; null
    // when there is none.
    static const AssetValue* Find(const Scene& scene, std::string_view name, std::type_index type);
    // The name a loaded scene's files gave `asset`; empty when none did.
    static std::string NameOf(const std::shared_ptr<void>& asset);
};

}  // namespace engine
