#include "engine/scenefile/SceneAssets.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Scene.h"

namespace engine {

namespace {

struct Attached {
    const Scene* scene;
    // Owned by the scene (Scene::KeepAlive): expired once the scene is gone, so a new scene at
    // the same address never sees the entries of an old one.
    std::weak_ptr<const SceneAssets::Entries> entries;
};

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Attached>& All() {
    static std::vector<Attached> all;
    return all;
}

}  // namespace

void SceneAssets::Attach(Scene& scene, Entries entries) {
    auto held = std::make_shared<const Entries>(std::move(entries));
    scene.KeepAlive(held);
    std::lock_guard lock(Lock());
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const Attached& a) { return a.entries.expired(); }),
              all.end());
    all.push_back({&scene, held});
}

const AssetValue* SceneAssets::Find(const Scene& scene, std::string_view name,
                                    std::type_index type) {
    std::lock_guard lock(Lock());
    for (const Attached& a : All()) {
        if (a.scene != &scene)
            continue;
        // The scene keeps the entries alive, so the pointer stays valid while it is loaded.
        if (auto entries = a.entries.lock()) {
            for (const auto& [n, asset] : *entries) {
                if (n == name && (type == typeid(void) || asset.cppType == type))
                    return &asset;
            }
        }
    }
    return nullptr;
}

std::string SceneAssets::NameOf(const std::shared_ptr<void>& asset) {
    if (!asset)
        return {};
    std::lock_guard lock(Lock());
    for (const Attached& a : All()) {
        if (auto entries = a.entries.lock()) {
            for (const auto& [n, value] : *entries) {
                if (value.asset == asset)
                    return n;
            }
        }
    }
    return {};
}

}  // namespace engine
