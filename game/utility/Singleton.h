#pragma once
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DebugLog.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldLatch.h"
#include "game/utility/TypeName.h"

namespace Tarnwick::Utility {

// Base of a scene-wide service component T: Instance() finds the one in the loaded scenes or, if
// there is none, creates one on an object of its own that survives scene loads. Every T has its
// own instance, lock and quitting flag (they are static members of the class template). Once the
// application quits (the world's OnQuit reaches a T), Instance() answers null for the rest of that
// World, so that nothing creates a fresh service while everything is being torn down.
//
// An ordinary destruction (the scene that held the T is unloaded) only forgets that instance: the
// next Instance() finds the one the new scene brings, or creates one. Answering null for good after
// any destruction would leave the respawn without its fade and damage without its camera shake once
// the player has left a scene and come back.
//
// Callers must still tolerate null (an abstract T that the scene lacks, or the application
// quitting). A T that overrides OnQuit must call Singleton<T>::OnQuit.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting.IsSet() || !engine::World::HasCurrent())
            return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        if (T* instance = _instance.Get())
            return instance;

        engine::World& world = engine::World::Current();
        T* found = world.FindObjectOfType<T>();
        _instance.Reset(found);

        std::vector<T*> all;
        world.FindObjectsOfType<T>(all);
        if (all.size() > 1) {
            engine::DebugLog::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.");
            return found;
        }

        if (found == nullptr) {
            // An abstract T (the input source) cannot be made; the caller gets none.
            if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
                return nullptr;
            } else {
                std::string name = "[Singleton] ";
                name += ShortTypeName<T>();
                engine::SceneObject& object = engine::SceneObject::Create(std::move(name));
                T& created = object.AddComponent<T>();
                _instance.Reset(&created);
                object.KeepAcrossLoads();
            }
        }
        return _instance.Get();
    }

    // True once the application quit while a T existed; Instance() then answers null.
    static bool ApplicationIsQuitting() { return applicationIsQuitting.IsSet(); }

    void OnQuit() override { applicationIsQuitting.Set(); }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline engine::WorldLatch applicationIsQuitting;
};

}  // namespace Tarnwick::Utility
