#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSettings.h"

namespace engine {

class SceneObject;

// A loaded scene: owns its objects (roots and children alike, in creation order) and its settings.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Index in the build list; -1 for scenes that are not in it (the persistent scene, tests).
    int BuildIndex() const { return buildIndex_; }
    // File the scene was loaded from, if any.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    SceneSettings& Settings() { return settings_; }
    const SceneSettings& Settings() const { return settings_; }

    SceneObject& CreateObject(std::string name);
    // Every object in creation order, none null.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const {
        Compact();
        return objects_;
    }
    void RootObjects(std::vector<SceneObject*>& out) const;
    // Finds an object by path from a root ("Player/Hips"); null when absent.
    SceneObject* Find(std::string_view path) const;

    // Shared data the scene's content was made from (a scene file's templates), kept until the
    // scene is unloaded.
    void KeepAlive(std::shared_ptr<const void> resource) {
        resources_.push_back(std::move(resource));
    }

private:
    friend class SceneManager;
    friend class World;
    friend class SceneObject;

    std::string name_;
    int buildIndex_;
    std::string path_;
    SceneSettings settings_;
    // Destroying an object leaves a null slot (found through the object's own index, no
    // search); whoever next walks the objects closes the holes up first, keeping the order.
    mutable std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable std::size_t holes_ = 0;
    std::vector<std::shared_ptr<const void>> resources_;

    void Compact() const;
    // Takes `object` out of the scene (its slot turns null); null when it is not in it.
    std::unique_ptr<SceneObject> Release(SceneObject& object);

    // Moves the hierarchy under `root` from this scene into `target`.
    void MoveTree(SceneObject& root, Scene& target);
};

}  // namespace engine
