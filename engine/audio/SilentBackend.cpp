/*
 * Stands in for a sound device by keeping a list of voices with a clock each. Play appends a voice
 * at position zero, Advance moves the clocks on and drops the voices whose clip has run out, and
 * the queries look voices up by id. Once a voice has ended or been stopped its id is no longer
 * found: Update and SetPaused then do nothing, and Time gives zero.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId SilentBackend::Play(const AudioClipRef& clip, const VoiceParams& params,
                            const VoiceOrigin&) {
    if (clip == nullptr || clip->SampleFrames() == 0)
        return 0;
    Voice v;
    v.id = nextId_++;
    // Zero is what Play returns on failure, so a counter that wraps round skips it.
    if (nextId_ == 0)
        nextId_ = 1;
    v.clip = clip;
    v.params = params;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

const SilentBackend::Voice* SilentBackend::Find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

void SilentBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (auto* v = const_cast<Voice*>(Find(voice)))
        v->params = params;
}

void SilentBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void SilentBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto* v = const_cast<Voice*>(Find(voice)))
        v->paused = paused;
}

bool SilentBackend::IsActive(VoiceId voice) const {
    return voice != 0 && Find(voice) != nullptr;
}

bool SilentBackend::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->paused;
}

float SilentBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void SilentBackend::Advance(float deltaSeconds) {
    // Written as a negation so that NaN is turned away too; added to a position, it would stay
    // there.
    if (!(deltaSeconds > 0.0f))
        return;
    // A step of 0.5 s at pitch 2 moves the clock by 1 s; a negative pitch counts as 0 and holds it
    // still.
    for (Voice& v : voices_) {
        if (!v.paused)
            v.position += static_cast<double>(deltaSeconds) * std::max(v.params.pitch, 0.0f);
    }
    std::erase_if(voices_, [](Voice& v) {
        const double length = v.clip->Length();
        if (v.position < length)
            return false;
        if (v.params.loop) {
            // Keeps the overshoot so that loops stay in time: 2.3 s into a 2 s clip becomes 0.3 s.
            v.position = std::fmod(v.position, length);
            return false;
        }
        return true;
    });
}

}  // namespace engine
