#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named thing in a scene: a transform plus components. Created through Scene::CreateObject or
// SceneObject::Create, destroyed (at the end of the frame) through World::Destroy.
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    // Creates an object in the active scene of the current world.
    static SceneObject& Create(std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // This object and every ancestor active. Kept up to date by SetActive, reparenting and
    // destruction (the frame loop asks it for every hook of every frame: a read, not a walk).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }
    // Moves this object's root (and so the whole hierarchy) to the world's persistent scene,
    // which scene loads leave alone.
    void KeepAcrossLoads();
    // Object path from the root: "Player/Hips/Spine".
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), HookMaskOf<T>());
        return ref;
    }
    // For factories that know the hook mask of the type they build (the type registry).
    Component& AddComponent(std::unique_ptr<Component> component, HookMask hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested())
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested())
                out.push_back(t);
        }
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_->Children()) {
            if (T* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        GetComponents<T>(out);
        for (Transform* child : transform_->Children()) {
            child->GetSceneObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t != nullptr; t = t->GetParent()) {
            if (T* found = t->GetSceneObject().GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Union of the hooks the components on this object override.
    HookMask CombinedHooks() const { return combinedHooks_; }

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and all its ancestors
    Scene* scene_ = nullptr;
    std::size_t sceneSlot_ = 0;  // index in scene_->objects_ (Scene keeps it)
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    HookMask combinedHooks_ = 0;

    void Attach(std::unique_ptr<Component> component, HookMask hooks);
    void RefreshActivationTree();
    // Recomputes activeInHierarchy_ from activeSelf_ and the parent's, down the subtree; runs
    // before anything reads it after a change of SetActive or of the parent.
    void UpdateActiveInHierarchy();
    void OnParentChanged();
    void SetSceneTree(Scene* scene);
    void RemoveComponent(Component* component);
};

}  // namespace engine
