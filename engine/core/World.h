#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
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
    // creation order. Inactive ones only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!Eligible(*c, includeInactive))
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!Eligible(*c, includeInactive))
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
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
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    SceneManager scenes_;

    std::vector<Component*> components_;  // creation order
    std::vector<Component*> startQueue_;
    std::vector<Component*> deferred_;
    enum HookList { LIST_PHYSICS, LIST_FRAME, LIST_LATE, LIST_GUI, LIST_COUNT };
    std::array<std::vector<Component*>, LIST_COUNT> hookLists_;
    bool hooksDirty_ = false;
    int deferDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool processingDestroys_ = false;
    double physicsAccumulator_ = 0.0;

    struct PendingDestroy {
        std::shared_ptr<LifeToken> token;
        double at = 0.0;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::shared_ptr<LifeToken>> destroyBatch_;

    static bool Eligible(const Component& c, bool includeInactive);
    void RebuildHookLists();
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
