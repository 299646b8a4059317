#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEvent.h"

namespace engine {

class OpenAlBackend;
class SilentBackend;

// For tests: writes down every play, one-shot, stop and pause, and renders the mix through
// OpenAL's loopback device as the frames advance, so a test can measure what was heard. Without
// the loopback device it still records, on silent voices.
class CaptureBackend final : public AudioBackend {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;  // Hz
    static constexpr float DEFAULT_RENDER_SECONDS = 30.0f;

    // `maxRenderSeconds` bounds the kept render; later audio is mixed but not kept. Without
    // `render` nothing is mixed at all: the voices are silent, their clocks still run, and every
    // event is written down as before (long scenario runs that only ask what was played).
    explicit CaptureBackend(int sampleRate = DEFAULT_SAMPLE_RATE,
                            float maxRenderSeconds = DEFAULT_RENDER_SECONDS, bool render = true);
    ~CaptureBackend() override;

    VoiceId Play(const AudioClipRef& clip, const VoiceParams& params,
                 const VoiceOrigin& origin) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float volume) override;
    // Renders the frame's share of samples (fractions carry over to the next frame).
    void Advance(float deltaSeconds) override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    // Events of one kind, optionally only for one clip name.
    std::size_t Count(AudioEvent::Kind kind, std::string_view clip = {}) const;
    void ClearEvents() { events_.clear(); }

    // True when the mix is really rendered (the loopback device opened).
    bool Renders() const { return loopback_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    // Rendered stereo samples, interleaved left/right, since the start or the last clear.
    const std::vector<float>& Rendered() const { return rendered_; }
    void ClearRendered() { rendered_.clear(); }
    // Renders `seconds` right now, outside the frame loop.
    void RenderSeconds(float seconds);

private:
    struct VoiceInfo {
        VoiceId id = 0;
        std::string clip;
        std::string source;
        VoiceParams params;
    };
    std::unique_ptr<OpenAlBackend> loopback_;
    std::unique_ptr<SilentBackend> silent_;
    AudioBackend* inner_ = nullptr;
    int sampleRate_;
    std::size_t maxRenderedSamples_;
    double renderedSeconds_ = 0.0;
    double carry_ = 0.0;
    std::vector<AudioEvent> events_;
    std::vector<VoiceInfo> voices_;
    std::vector<float> rendered_;
    std::vector<float> scratch_;

    void Record(AudioEvent::Kind kind, const VoiceInfo& info, const VoiceParams& params);
    VoiceInfo* FindInfo(VoiceId id);
    void RenderFrames(std::size_t frames);
};

}  // namespace engine
