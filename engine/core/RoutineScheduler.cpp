/*
 * Keeps started coroutines in one flat list and resumes the ones that are due at each point of the
 * frame. Start takes over a routine's frame and runs it at once up to its first suspension.
 * MarkSuspended notes on the promise what the routine waits for, and the Resume functions pick
 * entries by that note through ResumeWhere and Run. Stopping only flags an entry; Compact later
 * destroys its frame, and does so only while depth_ is zero.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
void MarkSuspended(Routine::promise_type& promise, RoutineWait wait, float seconds) {
    // A wait of 0.5 s begun at game time 10 gives resumeAt 10.5; zero or negative seconds give the
    // current time.
    const TimeState& time = World::Current().TimeData();
    promise.wait = wait;
    promise.suspendedFrame = time.frameCount;
    promise.resumeAt = time.gameTime + (seconds > 0.0f ? seconds : 0.0f);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
        // passed over.
        if (e.handle && !e.running)
            e.handle.destroy();
        e.handle = {};
    }
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle)
        return {};
    if (!host.GetSceneObject().ActiveInHierarchy() || host.IsDestroyRequested()) {
        handle.destroy();  // an inactive host cannot run routines
        return {};
    }
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{id, &host, handle, false, false});
    // The routine may finish inside this call. Compact then drops its entry, and the returned id
    // simply reports as not running.
    Run(entries_.size() - 1);
    Compact();
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : entries_) {
        if (e.id == handle.id)
            e.stopped = true;
    }
    // A routine may stop itself: depth_ is above zero then, so its entry stays flagged until a
    // later Compact.
    Compact();
}

void RoutineScheduler::StopAll(const Component& host) {
    bool any = false;
    for (Entry& e : entries_) {
        if (e.host == &host) {
            e.stopped = true;
            any = true;
        }
    }
    if (any)
        Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const Entry& e : entries_) {
        if (e.id == handle.id)
            return !e.stopped && e.handle && !e.handle.done();
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        n += (!e.stopped && e.handle && !e.handle.done()) ? 1 : 0;
    return n;
}

void RoutineScheduler::Run(std::size_t index) {
    // Copied out of the entry, because a nested Start can reallocate the vector during resume.
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    handle.promise().wait = RoutineWait::None;
    // While this is above zero Compact shifts nothing, so index still names this entry after the
    // resume.
    ++depth_;
    handle.resume();
    --depth_;
    // The routine may have started others: the vector may have moved.
    entries_[index].running = false;
    if (handle.done())
        entries_[index].stopped = true;
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred due) {
    const std::size_t count = entries_.size();  // routines started now wait for their own turn
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // An entry is already running when a routine's own code leads back into this loop;
        // resuming it again would be undefined.
        if (e.stopped || e.running || !e.handle)
            continue;
        if (!due(e.handle.promise()))
            continue;
        Run(i);
    }
    Compact();
}

void RoutineScheduler::ResumeFrame(std::uint64_t frame, double gameTime) {
    ResumeWhere([frame, gameTime](const Routine::promise_type& p) {
        // A routine suspended in frame 7 is skipped by ResumeFrame(7) and considered from frame 8
        // on, so even a zero-second wait lasts until a later frame.
        if (p.suspendedFrame >= frame)
            return false;
        if (p.wait == RoutineWait::NextFrame)
            return true;
        // A microsecond of slack absorbs float frame deltas adding up short of the target.
        return p.wait == RoutineWait::Seconds && gameTime + 1e-6 >= p.resumeAt;
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    // No frame check is needed: a pass visits each index once, so a routine that waits for this
    // point again is resumed by the next call.
    ResumeWhere([](const Routine::promise_type& p) { return p.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
    ResumeWhere([](const Routine::promise_type& p) { return p.wait == RoutineWait::PhysicsStep; });
}

void RoutineScheduler::Compact() {
    if (depth_ > 0)
        return;  // a routine is running: its frame must stay
    std::size_t keep = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped) {
            if (e.handle)
                e.handle.destroy();
            continue;
        }
        // Survivors slide down in order, so routines keep resuming in the order they were started.
        if (keep != i)
            entries_[keep] = entries_[i];
        ++keep;
    }
    entries_.resize(keep, Entry{});
}

}  // namespace engine
