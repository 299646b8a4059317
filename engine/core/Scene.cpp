/*
 * Stores a scene's objects in creation order and lets each one know its own slot, so that removal
 * needs no search. Release empties a slot and counts the hole; Compact closes the holes and
 * renumbers the objects behind them. Code that walks the list calls Compact first and can then
 * dereference every slot.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // The loop below dereferences each slot, so the holes must go first. All objects are expired
    // before the first one is freed.
    Compact();
    // Children first, so that no transform outlives its parent's bookkeeping.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        (*it)->Expire();
    while (!objects_.empty())
        objects_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

void Scene::Compact() const {
    if (holes_ == 0)
        return;
    // With slots A, null, C, object C moves to slot 1, its sceneSlot_ becomes 1 and the size drops
    // to 2. An object already in place is moved onto itself, which unique_ptr allows.
    std::size_t keep = 0;
    for (auto& o : objects_) {
        if (!o)
            continue;
        o->sceneSlot_ = keep;
        objects_[keep++] = std::move(o);
    }
    objects_.resize(keep);
    holes_ = 0;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    const std::size_t slot = object.sceneSlot_;
    // The slot is checked against the object itself, so an object held by another scene is
    // refused.
    if (slot >= objects_.size() || objects_[slot].get() != &object)
        return nullptr;
    // Of ten slots, a fifth hole stays open (10 > 10 fails) and a sixth triggers Compact (12 >
    // 10). Slot numbers of other objects can therefore change in this call.
    std::unique_ptr<SceneObject> released = std::move(objects_[slot]);
    // Closed up once the holes are more than half: each removal pays a constant share, and a
    // scene nobody walks does not grow.
    if (++holes_ * 2 > objects_.size())
        Compact();
    return released;
}

// Appends to `out` without clearing it.
void Scene::RootObjects(std::vector<SceneObject*>& out) const {
    Compact();
    for (const auto& o : objects_) {
        if (o->GetTransform().GetParent() == nullptr && !o->IsDestroyRequested())
            out.push_back(o.get());
    }
}

SceneObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    Compact();
    for (const auto& o : objects_) {
        if (o->GetTransform().GetParent() != nullptr || o->IsDestroyRequested())
            continue;
        if (o->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return o.get();
        // For "Player/Hips" the root name is "Player" and "Hips" is looked up below it. If that
        // fails, the search goes on, since another root may share the name.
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
    // Rare (an object kept across loads): moved over in this scene's order, then the holes
    // are closed up.
    Compact();
    for (auto& slot : objects_) {
        if (slot && std::find(tree.begin(), tree.end(), slot.get()) != tree.end()) {
            slot->sceneSlot_ = target.objects_.size();
            target.objects_.push_back(std::move(slot));
            // Each slot moved away is now null and must be counted, because Compact returns early
            // when holes_ is zero.
            ++holes_;
        }
    }
    Compact();
    root.SetSceneTree(&target);
}

}  // namespace engine
