/*
 * Brings a component's lifecycle hooks in line with its enabled flag and its object's state.
 * RefreshActivation compares the wanted state with the flags of what has already run and calls
 * only the hooks that are due. SetEnabled goes through it at once, unless the world is deferring
 * activation. Routines are handed to the current world's scheduler with this component as host.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!World::Current().ActivationDeferred())
        RefreshActivation();
}

void Component::RefreshActivation() {
    if (!owner_ || IsDestroyRequested())
        return;
    const bool objectActive = owner_->ActiveInHierarchy();
    if (objectActive && !created_) {
        // Set before the hook runs: OnCreate may call SetEnabled, which comes back here and must
        // not create twice.
        created_ = true;
        OnCreate();
    }
    // Worked out after OnCreate, so a component that disables itself there gets no OnEnable.
    const bool shouldBeEnabled = enabled_ && objectActive && !IsDestroyRequested();
    if (shouldBeEnabled && !wasEnabled_) {
        wasEnabled_ = true;
        OnEnable();
        // Disabling and enabling again while the start is still queued does not queue a second
        // one.
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            World::Current().QueueStart(*this);
        }
    } else if (!shouldBeEnabled && wasEnabled_) {
        wasEnabled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    World::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    World::Current().Routines().StopAll(*this);
}

namespace {
// Both parameters are taken by value: the coroutine's frame keeps them across the wait, long after
// CallLater has returned.
Routine DelayedCall(float seconds, std::function<void()> call) {
    co_await WaitForSeconds(seconds);
    call();
}
}  // namespace

RoutineHandle Component::CallLater(float seconds, std::function<void()> call) {
    return StartRoutine(DelayedCall(seconds, std::move(call)));
}

}  // namespace engine
