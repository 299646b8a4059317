#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: PCM samples in [-1, 1], interleaved by channel. Immutable once made; shared by every
// source that plays it, and compared by identity.
class AudioClip {
public:
    // `frequency` in samples per second (> 0), `channels` 1 or 2. A sample count that is not a
    // multiple of `channels` is cut to one.
    AudioClip(std::string name, std::vector<float> samples, int frequency, int channels = 1);
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int frequency, int channels = 1);

    const std::string& Name() const { return name_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Interleaved samples.
    const std::vector<float>& Samples() const { return samples_; }
    // Samples per channel.
    std::size_t SampleFrames() const {
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    // Seconds at pitch 1.
    float Length() const;
    // Unique for the life of the process.
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int frequency_;
    int channels_;
    std::uint64_t id_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
