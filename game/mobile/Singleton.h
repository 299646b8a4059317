#pragma once
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldLatch.h"

namespace Tarnwick::Mobile {

// Base of the touch services (the control registry, the touch manager): Instance() finds the one
// in the loaded scenes, or creates one on an object named "Instance " + T's full name (dotted:
// "Instance Tarnwick.Mobile.MTouchManager") that survives scene loads. More than one in the
// scenes: the first found serves, silently. Each T has its own instance, lock and quitting flag;
// once any T has been destroyed Instance() answers null for the rest of that World (a new World is
// a new game), so every caller tolerates null.
//
// T names itself with `static constexpr const char* FULL_NAME`. A T that overrides OnDestroy
// must call Singleton<T>::OnDestroy.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting.IsSet() || !engine::World::HasCurrent())
            return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        if (T* instance = _instance.Get())
            return instance;
        T* found = engine::World::Current().FindObjectOfType<T>();
        _instance.Reset(found);
        if (!found) {
            engine::SceneObject& object =
                engine::SceneObject::Create(std::string("Instance ") + T::FULL_NAME);
            _instance.Reset(&object.AddComponent<T>());
            object.KeepAcrossLoads();
        }
        return _instance.Get();
    }

    // True once any T has been destroyed.
    static bool ApplicationIsQuitting() { return applicationIsQuitting.IsSet(); }

    void OnDestroy() override { applicationIsQuitting.Set(); }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline engine::WorldLatch applicationIsQuitting;
};

}  // namespace Tarnwick::Mobile
