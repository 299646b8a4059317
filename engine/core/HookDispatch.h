#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Which components of one object an object-level hook (after-animation, IK pass, contacts)
// reaches: those that handle `hook` and are not being destroyed; with `runningOnly` also started,
// active and enabled. In component order; components added meanwhile wait for the next call.
// `visit(Component&)` returns false to stop; the result is false then. The one dispatch loop of
// the hooks that the frame loop's per-world lists do not carry.
template <class Visit>
bool DispatchHook(const SceneObject& object, HookMask hook, bool runningOnly, Visit&& visit) {
    if (!(object.CombinedHooks() & hook))
        return true;
    const auto& components = object.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsDestroyRequested() || !(c.Hooks() & hook))
            continue;
        if (runningOnly && !(c.Started() && c.IsActiveAndEnabled()))
            continue;
        if (!visit(c))
            return false;
    }
    return true;
}

}  // namespace engine
