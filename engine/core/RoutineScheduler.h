#pragma once
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Owns the suspended routines of every component and resumes them at their points in the frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& host);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes every routine waiting for this point of the frame.
    void ResumeFrame(std::uint64_t frame, double gameTime);
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    void Clear();

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* host = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while resuming: removal waits until the outermost resume returns

    template <class Pred>
    void ResumeWhere(Pred due);
    void Run(std::size_t index);
    void Compact();
};

}  // namespace engine
