#pragma once

#include <memory>
#include <string_view>

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// Assets shipped with the game, found by resource path ("Sprites/Handles/Handle_Outline"): the
// global assets of the type registry the game runs with, which content/ fills at start-up.
class Resources {
public:
    // The asset of type T at `path`, or null when there is none of that type.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        const AssetValue* found = TypeRegistry::Global().FindGlobalAsset(path, typeid(T));
        if (!found)
            return nullptr;
        return std::static_pointer_cast<T>(found->asset);
    }
};

}  // namespace engine
