/*
 * Sleeps towards absolute due times, so that a late wake-up shortens the next sleep instead of
 * adding up as drift.
 */
#include "app/FramePacer.h"

#include <cassert>
#include <thread>

namespace {
// Frames of lateness after which the schedule restarts.
constexpr int MAX_LAG_FRAMES = 5;
}  // namespace

FramePacer::FramePacer(float frameSeconds)
    : frame_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(frameSeconds))) {
    assert(frameSeconds > 0.0f);
}

void FramePacer::Wait() {
    const Clock::time_point now = Clock::now();
    // With frames of 0.02 s, lateness above 0.1 s restarts the schedule; smaller lateness is made
    // up by sleeps that return at once.
    if (!started_ || now - due_ > MAX_LAG_FRAMES * frame_) {
        due_ = now + frame_;
        started_ = true;
        return;
    }
    std::this_thread::sleep_until(due_);
    due_ += frame_;
}
