#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeIndex.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// The running game: scenes, clock, routines, the engine systems, and the frame loop. There is one
// current world per process (tests make one per test); the static facades (Time, SceneObject::
// Create, FindObjectOfType) reach it through World::Current().
//
// One frame, in order (World::Step):
//   systems BeginFrame (input poll, UI pointer events)
//   OnStart of components enabled since the last frame
//   per due physics step: systems BeginPhysicsStep, OnPhysicsStep, physics-step routines, systems
//     PhysicsStep (simulation and contact hooks), systems EndPhysicsStep
//   OnStart of components enabled during the physics steps
//   OnFrame; routines waiting for the next frame or for seconds
//   systems AnimationPass (animators, OnAfterAnimation, OnIKPass, pose)
//   OnLateFrame
//   systems Render; systems BeginGUI, OnGUI, systems EndGUI
//   end-of-frame routines; deferred destroys; a pending scene load; systems EndFrame
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    // A number no earlier World of this process had (1, 2, ...): lets process-wide facades tell a
    // new game from the one they bound to, even when the new World reuses the old one's address.
    std::uint64_t Serial() const { return serial_; }

    TimeState& TimeData() { return time_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }

    // Systems are owned by the world and called in the order they were added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        }
        return nullptr;
    }

    // Runs one frame of `frameDelta` unscaled seconds.
    void Step(float frameDelta);
    // Runs frames until `seconds` have passed.
    void Run(float seconds, float frameDelta);
    // Reserves what steady frames will use, sized from what exists now (the physics scene's pair
    // and contact buffers, scratch lists), so that frames of a scene that stops growing allocate
    // nothing. Runs on every scene load and again after the scene's first frame (for what its
    // start hooks made); a scene built in code calls it once built. Changes nothing a frame
    // computes, only where the memory comes from.
    void WarmUp();
    // Physics steps a single frame may run before the backlog is dropped (slow machines slow down
    // the game instead of spiralling).
    int maxPhysicsStepsPerFrame = 8;
    bool InFrame() const { return inFrame_; }

    // Destroys an object or component at the end of this frame, or `delaySeconds` of game time
    // later. Destroying a transform destroys its object; an object takes its children along.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    // Calls OnQuit on every component that handles it.
    void Quit();
    // Asks whoever drives the frames (the application) to stop after this frame: a game's
    // Quit button. Headless runs and tests only note it.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Every live component of type T (or implementing interface T) in the loaded scenes, in
    // creation order. Inactive ones only when asked. The first query of a type scans the world
    // once; later ones walk only the components of that type (see ComponentTypeIndex).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const ComponentTypeIndex::Entry& e : ListOf<T>()) {
            if (e.component != nullptr && Eligible(*e.component, includeInactive))
                return dynamic_cast<T*>(e.component);
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const ComponentTypeIndex::Entry& e : ListOf<T>()) {
            if (e.component != nullptr && Eligible(*e.component, includeInactive))
                out.push_back(dynamic_cast<T*>(e.component));
        }
    }
    // An active object by name or path ("Player/Hips") in the active, then the persistent scene.
    SceneObject* Find(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;

    // While deferred, new components wait for OnCreate/OnEnable until the outermost deferral ends
    // (scene loading and template instantiation set every field first).
    void DeferActivation(bool defer);
    bool ActivationDeferred() const { return deferDepth_ > 0; }

    // Internal: used by SceneObject, Component and SceneManager.
    void RegisterComponent(Component& component);
    void QueueStart(Component& component);
    void DiscardDeferred(Scene& scene);
    void DestroySceneNow(Scene& scene);
    void NotifySceneLoaded(Scene& scene);

private:
    std::uint64_t serial_;
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    SceneManager scenes_;

    // Creation order. A component taken off leaves a null slot (one write); the list closes up
    // once more than half of it is holes, so spawning and destroying cost what they touch.
    struct SlotList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    SlotList components_;
    // Per queried type, its components in creation order (mutable: queries build it).
    mutable ComponentTypeIndex typeIndex_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> deferred_;
    enum HookList { LIST_PHYSICS, LIST_FRAME, LIST_LATE, LIST_GUI, LIST_COUNT };
    // The components with each per-frame hook, in creation order, kept like components_.
    std::array<SlotList, LIST_COUNT> hookLists_;
    int deferDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool processingDestroys_ = false;
    bool warmUpAfterFrame_ = false;  // a scene was loaded: warm up once more after its frame
    bool activatingBatch_ = false;   // DeferActivation is running its batch of hooks
    double physicsAccumulator_ = 0.0;

    struct PendingDestroy {
        std::shared_ptr<LifeToken> token;
        double at = 0.0;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::shared_ptr<LifeToken>> destroyBatch_;

    static bool Eligible(const Component& c, bool includeInactive);
    template <class T>
    const std::vector<ComponentTypeIndex::Entry>& ListOf() const {
        return typeIndex_.List(typeid(T), &ComponentTypeIndex::Matches<T>, components_.items);
    }
    static HookMask ListHook(int list);
    // Takes a component off the component and hook lists (a null slot each).
    void Unregister(Component& component);
    // Closes up the holes of `list` (the component list for which < 0, else hook list `which`)
    // once they are more than half of it, renumbering the slots; order is kept. True when it
    // closed up.
    static bool Compact(SlotList& list, int which);
    // Compact for the component list, with the type index following its new slots.
    void CompactComponents();
    void RunStarts();
    void RunHook(HookList list, void (Component::*hook)());
    void ProcessDestroys();
    void DestroyNow(Object& object);
    void TearDown(std::vector<SceneObject*>& tree, Component* single);
};

// Shorthands for the current world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    World::Current().FindObjectsOfType<T>(out, includeInactive);
}
inline void Destroy(Object* object, float delaySeconds = 0.0f) {
    World::Current().Destroy(object, delaySeconds);
}

}  // namespace engine
