#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first, so that no transform outlives its parent's bookkeeping.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        (*it)->Expire();
    while (!objects_.empty())
        objects_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->scene_ = this;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

void Scene::RootObjects(std::vector<SceneObject*>& out) const {
    for (const auto& o : objects_) {
        if (o->GetTransform().GetParent() == nullptr && !o->IsDestroyRequested())
            out.push_back(o.get());
    }
}

SceneObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->GetTransform().GetParent() != nullptr || o->IsDestroyRequested())
            continue;
        if (o->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return o.get();
        if (Transform* t = o->GetTransform().Find(path.substr(slash + 1))) {
            return &t->GetSceneObject();
        }
    }
    return nullptr;
}

void Scene::MoveTree(SceneObject& root, Scene& target) {
    if (&target == this)
        return;
    std::vector<SceneObject*> tree;
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (Transform* child : o.GetTransform().Children())
            self(self, child->GetSceneObject());
    };
    collect(collect, root);
    auto inTree = [&](const std::unique_ptr<SceneObject>& p) {
        return std::find(tree.begin(), tree.end(), p.get()) != tree.end();
    };
    auto split = std::stable_partition(objects_.begin(), objects_.end(),
                                       [&](const auto& p) { return !inTree(p); });
    for (auto it = split; it != objects_.end(); ++it)
        target.objects_.push_back(std::move(*it));
    objects_.erase(split, objects_.end());
    root.SetSceneTree(&target);
}

}  // namespace engine
