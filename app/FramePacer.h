#pragma once

#include <chrono>

// Holds a loop of fixed-length frames to the wall clock, so that a recorded or replayed session
// runs at the speed it was played: Wait() after each frame sleeps until the next frame is due.
// When the machine falls behind by more than a few frames the schedule restarts from now: the
// game then runs slower than real time for a moment instead of rushing to catch up.
class FramePacer {
public:
    // `frameSeconds` > 0: the game time each frame advances (s).
    explicit FramePacer(float frameSeconds);
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration frame_;
    Clock::time_point due_;
    bool started_ = false;
};
