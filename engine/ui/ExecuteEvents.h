#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Sends UI events to handler components by their interface. Only components that are enabled on
// objects active in the hierarchy take events.
class ExecuteEvents {
public:
    // Whether `object` has a live component implementing H.
    template <class H>
    static bool CanHandle(const SceneObject& object) {
        for (const auto& c : object.Components()) {
            if (!c->IsDestroyRequested() && c->IsActiveAndEnabled() &&
                dynamic_cast<H*>(c.get()) != nullptr)
                return true;
        }
        return false;
    }
    // `object` or its nearest ancestor that handles H; null when none does.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* object) {
        for (SceneObject* o = object; o != nullptr;) {
            if (CanHandle<H>(*o))
                return o;
            Transform* parent = o->GetTransform().GetParent();
            o = parent ? &parent->GetSceneObject() : nullptr;
        }
        return nullptr;
    }
    // Calls `call(handler)` on every live H of `object`; false when there was none. A handler
    // may deactivate or destroy things: components are checked again before each call.
    template <class H, class F>
    static bool Execute(SceneObject* object, F&& call) {
        if (object == nullptr || object->IsDestroyRequested())
            return false;
        bool any = false;
        const auto& components = object->Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->IsDestroyRequested() || !c->IsActiveAndEnabled())
                continue;
            if (H* h = dynamic_cast<H*>(c)) {
                call(*h);
                any = true;
            }
        }
        return any;
    }
    // Bubbles from `object` up to the first object that handles H and executes there; returns
    // that object, or null.
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* object, F&& call) {
        SceneObject* target = GetEventHandler<H>(object);
        if (target)
            Execute<H>(target, call);
        return target;
    }
};

}  // namespace engine::ui
