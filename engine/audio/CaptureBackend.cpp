/*
 * Wraps an inner backend, either OpenAL's loopback or a silent one, and forwards the voice calls
 * to it while keeping a log of events. Advance turns seconds into whole sample frames, and
 * RenderFrames runs the inner backend by that many and moves the clock that stamps the events.
 * Stop and SetPaused look at the voice's state before forwarding, because the call itself changes
 * that state.
 */
#include "engine/audio/CaptureBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"

namespace engine {

CaptureBackend::CaptureBackend(int sampleRate, float maxRenderSeconds, bool render)
    : loopback_(render ? OpenAlBackend::OpenLoopback(sampleRate) : nullptr),
      sampleRate_(sampleRate) {
    if (loopback_ != nullptr) {
        inner_ = loopback_.get();
        // The device's own rate replaces the requested one, and must do so before the sample limit
        // is computed from it.
        sampleRate_ = loopback_->SampleRate();
    } else {
        silent_ = std::make_unique<SilentBackend>();
        inner_ = silent_.get();
    }
    // Counts samples, not frames: 30 s at 48000 Hz is 1440000 frames, so 2880000 samples. Doubling
    // after the cast keeps the limit even, so a stereo pair is never split.
    maxRenderedSamples_ = static_cast<std::size_t>(std::max(maxRenderSeconds, 0.0f) *
                                                   static_cast<float>(sampleRate_)) *
                          2;
}

// Defined here because the header only forward-declares the two backends that the unique_ptrs
// delete.
CaptureBackend::~CaptureBackend() = default;

void CaptureBackend::Record(AudioEvent::Kind kind, const VoiceInfo& info,
                            const VoiceParams& params) {
    AudioEvent e;
    e.kind = kind;
    e.clip = info.clip;
    e.source = info.source;
    e.pitch = params.pitch;
    e.volume = params.volume;
    e.loop = params.loop;
    // Time as of the last advance, so events between two advances share one stamp. Clearing events
    // or samples does not reset it.
    e.time = renderedSeconds_;
    events_.push_back(std::move(e));
}

CaptureBackend::VoiceInfo* CaptureBackend::FindInfo(VoiceId id) {
    for (VoiceInfo& v : voices_) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

VoiceId CaptureBackend::Play(const AudioClipRef& clip, const VoiceParams& params,
                             const VoiceOrigin& origin) {
    VoiceInfo info;
    info.clip = clip ? clip->Name() : std::string();
    info.source = origin.sourceName ? origin.sourceName : "";
    info.params = params;
    const VoiceId id = inner_->Play(clip, params, origin);
    info.id = id;
    // Logged even when the inner backend refused the sound and returned 0; such a play gets no
    // entry in voices_, so no later event refers to it.
    Record(origin.oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play, info, params);
    if (id != 0) {
        // Ended voices are dropped only here, which keeps the list from growing with every sound
        // played.
        std::erase_if(voices_, [&](const VoiceInfo& v) { return !inner_->IsActive(v.id); });
        voices_.push_back(std::move(info));
    }
    return id;
}

void CaptureBackend::Update(VoiceId voice, const VoiceParams& params) {
    // Keeps the latest values, so a later stop or pause event reports these and not the ones from
    // Play.
    if (VoiceInfo* info = FindInfo(voice))
        info->params = params;
    inner_->Update(voice, params);
}

void CaptureBackend::Stop(VoiceId voice) {
    // Stopping a voice that has already ended logs nothing.
    if (VoiceInfo* info = FindInfo(voice); info && inner_->IsActive(voice))
        Record(AudioEvent::Kind::Stop, *info, info->params);
    inner_->Stop(voice);
}

void CaptureBackend::SetPaused(VoiceId voice, bool paused) {
    // Only a real change is logged: pausing twice gives one Pause event.
    if (VoiceInfo* info = FindInfo(voice);
        info && inner_->IsActive(voice) && inner_->IsPaused(voice) != paused)
        Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, *info, info->params);
    inner_->SetPaused(voice, paused);
}

bool CaptureBackend::IsActive(VoiceId voice) const {
    return inner_->IsActive(voice);
}
bool CaptureBackend::IsPaused(VoiceId voice) const {
    return inner_->IsPaused(voice);
}
float CaptureBackend::Time(VoiceId voice) const {
    return inner_->Time(voice);
}

void CaptureBackend::SetListener(const Vector3& position, const Quaternion& rotation,
                                 float volume) {
    inner_->SetListener(position, rotation, volume);
}

std::size_t CaptureBackend::Count(AudioEvent::Kind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(),
        [&](const AudioEvent& e) { return e.kind == kind && (clip.empty() || e.clip == clip); }));
}

void CaptureBackend::RenderFrames(std::size_t frames) {
    if (frames == 0)
        return;
    if (loopback_ == nullptr) {
        silent_->Advance(static_cast<float>(static_cast<double>(frames) / sampleRate_));
    } else {
        // The mix is rendered in full even when no room is left, so the voices keep moving; only
        // the copy into rendered_ is cut short.
        scratch_.resize(frames * 2);
        loopback_->Render(scratch_.data(), frames);
        const std::size_t room =
            maxRenderedSamples_ > rendered_.size() ? maxRenderedSamples_ - rendered_.size() : 0;
        const std::size_t keep = std::min(room, scratch_.size());
        rendered_.insert(rendered_.end(), scratch_.begin(),
                         scratch_.begin() + static_cast<long>(keep));
    }
    renderedSeconds_ += static_cast<double>(frames) / sampleRate_;
}

void CaptureBackend::Advance(float deltaSeconds) {
    // The negated comparison also turns away NaN.
    if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds))
        return;
    // At 48000 Hz a step of 0.0001 s is about 4.8 frames: 4 are rendered and 0.8 carried, so the
    // next such step makes 5.6 and renders 5. Without the carry the clock would fall behind the
    // game.
    const double exact = static_cast<double>(deltaSeconds) * sampleRate_ + carry_;
    const double whole = std::floor(exact);
    carry_ = exact - whole;
    RenderFrames(static_cast<std::size_t>(whole));
}

void CaptureBackend::RenderSeconds(float seconds) {
    // Shares the carried fraction with the frame loop, but sources and listener are not placed
    // anew.
    Advance(seconds);
}

}  // namespace engine
