#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing, but keeps every voice's clock (advanced by the frame delta), so that playing
// states and clip ends come out as with a device. Used when no device opens and for headless runs.
class SilentBackend final : public AudioBackend {
public:
    // Room for this many voices at once before the list grows (an allocation mid-game).
    static constexpr std::size_t RESERVED_VOICES = 128;
    SilentBackend() { voices_.reserve(RESERVED_VOICES); }

    VoiceId Play(const AudioClipRef& clip, const VoiceParams& params,
                 const VoiceOrigin& origin) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListener(const Vector3&, const Quaternion&, float) override {}
    void Advance(float deltaSeconds) override;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipRef clip;
        VoiceParams params;
        double position = 0.0;  // seconds into the clip
        bool paused = false;
    };
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    const Voice* Find(VoiceId id) const;
};

}  // namespace engine
