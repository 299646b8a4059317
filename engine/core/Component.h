#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Hooks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// Base of every behaviour attached to a scene object. The frame loop calls the hooks below in the
// order documented in docs/architecture.md; each is empty by default, and the loop skips hooks a
// type does not override. Overrides must be public.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner_; }
    // False for an instance not attached to an object (a type's default instance).
    bool HasSceneObject() const { return owner_ != nullptr; }
    Transform& GetTransform() const { return *transform_; }
    const std::string& Name() const;

    // A disabled component gets no per-frame hooks; its object and other components carry on.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the hooks run only then.
    bool IsActiveAndEnabled() const {
        return enabled_ && owner_ && !IsDestroyRequested() && ownerActive_;
    }

    HookMask Hooks() const { return hooks_; }
    bool Started() const { return started_; }

    // Timed routines hosted by this component. They stop when the component is destroyed or its
    // object is deactivated. Starting runs the routine up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Runs `call` after `seconds` of scaled game time, unless this component is gone by then.
    RoutineHandle CallLater(float seconds, std::function<void()> call);

    // Frame-loop hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterAnimation() {}
    virtual void OnIKPass(int layerIndex) { (void)layerIndex; }
    virtual void OnLateFrame() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    // The owner's transform (it never changes) and a copy of the owner's ActiveInHierarchy,
    // which the object keeps equal (SceneObject::UpdateActiveInHierarchy, Attach): the frame
    // loop asks both of every component every frame without reading the object.
    Transform* transform_ = nullptr;
    bool ownerActive_ = false;
    HookMask hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool wasEnabled_ = false;  // OnEnable ran more recently than OnDisable
    bool started_ = false;     // OnStart ran
    bool startQueued_ = false;
    bool registered_ = false;  // in the world's component list
    // Where the world keeps it: its slot in the component list and in each hook list it is on,
    // so that taking it off costs one write, not a search (see World::Unregister).
    std::uint32_t worldSlot_ = 0;
    std::uint32_t hookSlots_[4] = {0, 0, 0, 0};

    // Brings OnCreate/OnEnable/OnDisable in line with IsActiveAndEnabled().
    void RefreshActivation();
};

// A member declared in T (or a base between T and Component) has a pointer type naming that class;
// one inherited untouched from Component names Component. That tells overrides apart at compile
// time, without calling anything.
#define TARNWICK_OVERRIDES(T, fn) (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>)

template <class T>
constexpr HookMask HookMaskOf() {
    HookMask mask = 0;
    if (TARNWICK_OVERRIDES(T, OnPhysicsStep))
        mask |= HOOK_PHYSICS_STEP;
    if (TARNWICK_OVERRIDES(T, OnFrame))
        mask |= HOOK_FRAME;
    if (TARNWICK_OVERRIDES(T, OnLateFrame))
        mask |= HOOK_LATE_FRAME;
    if (TARNWICK_OVERRIDES(T, OnGUI))
        mask |= HOOK_GUI;
    if (TARNWICK_OVERRIDES(T, OnAfterAnimation))
        mask |= HOOK_AFTER_ANIMATION;
    if (TARNWICK_OVERRIDES(T, OnIKPass))
        mask |= HOOK_IK_PASS;
    if (TARNWICK_OVERRIDES(T, OnTriggerEnter) || TARNWICK_OVERRIDES(T, OnTriggerStay) ||
        TARNWICK_OVERRIDES(T, OnTriggerExit))
        mask |= HOOK_TRIGGER;
    if (TARNWICK_OVERRIDES(T, OnCollisionEnter) || TARNWICK_OVERRIDES(T, OnCollisionStay) ||
        TARNWICK_OVERRIDES(T, OnCollisionExit))
        mask |= HOOK_COLLISION;
    if (TARNWICK_OVERRIDES(T, OnStart))
        mask |= HOOK_START;
    if (TARNWICK_OVERRIDES(T, OnQuit))
        mask |= HOOK_QUIT;
    return mask;
}

#undef TARNWICK_OVERRIDES

}  // namespace engine
