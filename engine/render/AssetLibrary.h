#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Named shared assets of one kind (textures, meshes, materials, post-processing profiles) that
// scene files and code look up by name or resource path. Looking up is for load time; hold the
// shared_ptr afterwards. Registering a name again replaces the earlier asset.
template <class T>
class AssetLibrary {
public:
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        for (auto& entry : Entries()) {
            if (entry.first == name) {
                entry.second = std::move(asset);
                return;
            }
        }
        Entries().emplace_back(name, std::move(asset));
    }
    // Null when absent.
    static std::shared_ptr<T> Find(std::string_view name) {
        for (const auto& entry : Entries()) {
            if (entry.first == name)
                return entry.second;
        }
        return nullptr;
    }
    // The name an asset was registered under; empty when it is not in the library.
    static std::string NameOf(const T* asset) {
        for (const auto& entry : Entries()) {
            if (entry.second.get() == asset)
                return entry.first;
        }
        return {};
    }
    static void Clear() { Entries().clear(); }
    static const std::vector<std::pair<std::string, std::shared_ptr<T>>>& All() {
        return Entries();
    }

private:
    static std::vector<std::pair<std::string, std::shared_ptr<T>>>& Entries() {
        static std::vector<std::pair<std::string, std::shared_ptr<T>>> entries;
        return entries;
    }
};

}  // namespace engine
