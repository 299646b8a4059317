#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, EndOfFrame, PhysicsStep };

// A timed routine: a C++20 coroutine that a component hosts (Component::StartRoutine). Inside it,
// `co_await WaitForNextFrame{}`, `co_await WaitForSeconds{0.5f}`, `co_await WaitForEndOfFrame{}` or
// `co_await WaitForPhysicsStep{}`; `co_return` ends it.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double resumeAt = 0.0;             // scaled game time, for Seconds
        std::uint64_t suspendedFrame = 0;  // frame count when it last suspended

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine so that it can be stopped. Zero means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
void MarkSuspended(Routine::promise_type& promise, RoutineWait wait, float seconds);
}

template <RoutineWait W>
struct RoutineAwaiter {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        detail::MarkSuspended(handle.promise(), W, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after that frame's OnFrame hooks.
struct WaitForNextFrame : RoutineAwaiter<RoutineWait::NextFrame> {};
// Resumes in the first frame at least `seconds` of scaled game time later (never the same frame).
struct WaitForSeconds : RoutineAwaiter<RoutineWait::Seconds> {
    explicit WaitForSeconds(float s) { seconds = s; }
};
// Resumes at the end of the current frame, after rendering and the GUI pass.
struct WaitForEndOfFrame : RoutineAwaiter<RoutineWait::EndOfFrame> {};
// Resumes in the next physics step, after the OnPhysicsStep hooks and before the simulation.
struct WaitForPhysicsStep : RoutineAwaiter<RoutineWait::PhysicsStep> {};

}  // namespace engine
