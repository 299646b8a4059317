#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/input/InputRecording.h"
#include "engine/input/InputSource.h"

namespace engine {

// Plays a recording back: the n-th poll delivers the events recorded in frame n.
class ReplayInputSource final : public InputSource {
public:
    explicit ReplayInputSource(InputRecording recording);

    void Poll(std::vector<InputEvent>& events) override;
    // Every recorded frame has been delivered.
    bool Finished() const { return next_ >= recording_.Frames().size(); }
    std::uint64_t FramesPolled() const { return polled_; }

private:
    InputRecording recording_;
    std::size_t next_ = 0;
    std::uint64_t polled_ = 0;
};

}  // namespace engine
