/*
 * Builds immutable clips, giving each a process-wide id and replacing bad format values so that
 * later divisions by rate and channel count are defined.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frequency_(frequency),
      channels_(channels),
      id_(g_nextClipId.fetch_add(1)) {
    assert(frequency > 0 && (channels == 1 || channels == 2));
    // With asserts compiled out, a bad rate falls back here, so Length never divides by zero.
    if (frequency_ <= 0)
        frequency_ = 44100;
    if (channels_ != 1 && channels_ != 2)
        channels_ = 1;
    // Drops a trailing partial frame: 7 stereo samples become 6, or 3 frames. It uses the
    // corrected channels_, since the parameter may be 0.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int frequency, int channels) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency,
                                             channels);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(SampleFrames()) / frequency_);
}

}  // namespace engine
