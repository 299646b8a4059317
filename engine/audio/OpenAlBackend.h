#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// OpenAL Soft: the default sound device, or a loopback device that renders the mix into memory
// (stereo float samples) when asked to, with no sound card at all.
class OpenAlBackend final : public AudioBackend {
public:
    // The sound device named `deviceName` (as OpenAL lists it), or the default device for an empty
    // name. Null when it cannot be opened.
    static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName = {});
    // Null when the loopback extension is missing. `sampleRate` in Hz.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate = 48000);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    VoiceId Play(const AudioClipRef& clip, const VoiceParams& params,
                 const VoiceOrigin& origin) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float volume) override;

    bool IsLoopback() const;
    int SampleRate() const;
    // Loopback only: renders `frames` stereo frames (2 floats each) into `out`.
    void Render(float* out, std::size_t frames);

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
