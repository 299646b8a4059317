/*
 * Attaches components to an object and keeps its active state in step with its ancestors. A change
 * of state takes two passes: UpdateActiveInHierarchy first corrects the cached flags down the
 * subtree, then RefreshActivationTree lets the components respond to them. While the world defers
 * activation, components are still attached and flagged, but the second pass is skipped. The
 * object also keeps the union of its components' hook masks, rebuilt on removal.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    // The transform is linked by hand instead of through Attach, so it is not registered with the
    // world and adds no hooks. transform_ is a plain pointer to the component that components_
    // owns.
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->owner_ = this;
    transform->transform_ = transform_;
    transform->ownerActive_ = activeInHierarchy_;
    transform->created_ = true;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Every component is expired before the first is freed, which happens after this body when the
    // vector is destroyed.
    for (auto& c : components_)
        c->Expire();
}

SceneObject& SceneObject::Create(std::string name) {
    return World::Current().Scenes().ActiveScene().CreateObject(std::move(name));
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        DebugLog::Error("layer " + std::to_string(layer) + " of \"" + name_ +
                        "\" is outside 0..31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::UpdateActiveInHierarchy() {
    const Transform* parent = transform_->GetParent();
    const bool active =
        activeSelf_ && (parent == nullptr || parent->GetSceneObject().activeInHierarchy_);
    // A subtree whose value stays as it was keeps its descendants' values too.
    if (active == activeInHierarchy_)
        return;
    // Set before the recursion, because each child reads its parent's flag. With an inactive
    // parent, a child whose own activeSelf_ is true still gets false.
    activeInHierarchy_ = active;
    for (auto& c : components_)
        c->ownerActive_ = active;
    for (Transform* child : transform_->Children())
        child->GetSceneObject().UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // The whole subtree must have its new flags before any component is refreshed; otherwise a
    // component could read an old flag from a descendant.
    UpdateActiveInHierarchy();
    RefreshActivationTree();
}

void SceneObject::RefreshActivationTree() {
    World& world = World::Current();
    if (world.ActivationDeferred())
        return;
    bool active = ActiveInHierarchy();
    // Indices with the size read anew each turn still work if the vector grows during the loop,
    // where iterators would dangle.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Start refuses an inactive host, and this ends the routines started while the host was
        // active.
        if (!active)
            world.Routines().StopAll(*c);
        c->RefreshActivation();
    }
    for (std::size_t i = 0; i < transform_->Children().size(); ++i) {
        transform_->Children()[i]->GetSceneObject().RefreshActivationTree();
    }
}

void SceneObject::OnParentChanged() {
    // Reads activeInHierarchy_ as it stands, so UpdateActiveInHierarchy must already have run for
    // the new parent.
    RefreshActivationTree();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, HookMask hooks) {
    // Taken before the move, which leaves the unique_ptr empty.
    Component& ref = *component;
    Attach(std::move(component), hooks);
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component, HookMask hooks) {
    assert(component && component->owner_ == nullptr);
    Component* c = component.get();
    // Owner, transform, active flag and hooks are all set before the world or RefreshActivation
    // gets to see the component.
    c->owner_ = this;
    c->transform_ = transform_;
    c->ownerActive_ = activeInHierarchy_;
    c->hooks_ = hooks;
    combinedHooks_ |= hooks;
    components_.push_back(std::move(component));
    World& world = World::Current();
    world.RegisterComponent(*c);
    if (!world.ActivationDeferred())
        c->RefreshActivation();
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it == components_.end())
        return;
    (*it)->Expire();
    components_.erase(it);
    // Bits cannot simply be subtracted, since another component may share them: with masks 01 and
    // 11, removing the second must leave 01.
    combinedHooks_ = 0;
    for (auto& c : components_)
        combinedHooks_ |= c->hooks_;
}

void SceneObject::KeepAcrossLoads() {
    SceneObject& root = transform_->GetRoot().GetSceneObject();
    World::Current().Scenes().MoveToPersistent(root);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (Transform* t = transform_->GetParent(); t != nullptr; t = t->GetParent()) {
        // Built from the leaf upwards: "Spine", then "Hips/Spine", then "Player/Hips/Spine".
        path = t->Name() + "/" + path;
    }
    return path;
}

void SceneObject::SetSceneTree(Scene* scene) {
    // Changes only the scene pointers; Scene::MoveTree has already moved the ownership and slot
    // numbers.
    scene_ = scene;
    for (Transform* child : transform_->Children())
        child->GetSceneObject().SetSceneTree(scene);
}

}  // namespace engine
