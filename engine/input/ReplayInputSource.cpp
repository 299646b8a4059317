/*
 * Hands out recorded frames by matching their index with a poll counter that starts at 0.
 */
#include "engine/input/ReplayInputSource.h"

namespace engine {

ReplayInputSource::ReplayInputSource(InputRecording recording) : recording_(std::move(recording)) {}

void ReplayInputSource::Poll(std::vector<InputEvent>& events) {
    const auto& frames = recording_.Frames();
    while (next_ < frames.size() && frames[next_].index < polled_)
        ++next_;  // out-of-order frames are skipped rather than replayed late
    if (next_ < frames.size() && frames[next_].index == polled_) {
        for (const InputEvent& e : frames[next_].events)
            events.push_back(e);
        ++next_;
    }
    // Counts polls without a matching frame too, so gaps in the recording keep their length.
    ++polled_;
}

}  // namespace engine
