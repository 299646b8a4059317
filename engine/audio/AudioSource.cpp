/*
 * Turns a source's settings into backend voices: one main voice for Play, plus a list of
 * overlapping one-shots. The numeric setters limit their value, then push the full parameter set
 * to the held voices, so a change does not wait for the next Play. A source registers when enabled
 * or played, and SyncVoices drops finished voices and re-sends the position of spatial ones.
 * Disabling or destroying it stops everything and unregisters it. Voice id 0 means no voice, and
 * without a current system no sound is started.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Replaces NaN and infinity before the range limits apply, because std::clamp and std::max would
// let a NaN value through to the backend.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}
}  // namespace

AudioSource::~AudioSource() {
    Unregister();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    // A pitch of 5 is stored as 3 and -1 as 0, while infinity becomes 1 rather than the upper
    // bound.
    pitch_ = std::clamp(Finite(pitch, 1.0f), 0.0f, 3.0f);
    PushParams();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(Finite(volume, 1.0f), 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetMinDistance(float metres) {
    minDistance_ = std::max(Finite(metres, 1.0f), 0.0f);
    PushParams();
}

void AudioSource::SetMaxDistance(float metres) {
    maxDistance_ = std::max(Finite(metres, 500.0f), 0.0f);
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    p.pitch = pitch_;
    // Muting zeroes the gain but leaves volume_ alone, so unmuting restores the old level.
    // Otherwise a volume of 0.5 with a scale of 0.8 gives 0.4.
    p.volume = mute_ ? 0.0f : volume_ * volumeScale;
    p.loop = loop_;
    p.spatialBlend = spatialBlend_;
    p.position = GetTransform().Position();
    p.minDistance = minDistance_;
    p.maxDistance = maxDistance_;
    return p;
}

void AudioSource::PushParams() {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr)
        return;
    AudioBackend& backend = system->Backend();
    if (voice_ != 0)
        backend.Update(voice_, Params(1.0f));
    // Each one-shot keeps the scale it was started with, so a new source volume is multiplied by
    // that scale again instead of overwriting it.
    for (const OneShot& s : oneShots_) {
        VoiceParams p = Params(s.volumeScale);
        // One-shots end by themselves even on a looping source, so the flag copied by Params is
        // overridden here as it is in PlayOneShot.
        p.loop = false;
        backend.Update(s.voice, p);
    }
}

void AudioSource::Register() {
    if (registered_)
        return;
    // The flag is set only when a system exists, so a later Play or OnEnable can try again.
    if (AudioSystem* system = AudioSystem::Current()) {
        system->Register(*this);
        registered_ = true;
    }
}

void AudioSource::Unregister() {
    if (!registered_)
        return;
    if (AudioSystem* system = AudioSystem::Current())
        system->Unregister(*this);
    registered_ = false;
}

// Forgets the voices without calling the backend. With registered_ cleared, a later Unregister
// returns at once.
void AudioSource::DetachFromSystem() {
    registered_ = false;
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || clip_ == nullptr)
        return;
    AudioBackend& backend = system->Backend();
    // Playing again replaces the main voice, so a source has at most one; one-shots carry on.
    if (voice_ != 0)
        backend.Stop(voice_);
    // A backend that cannot play returns 0, which leaves the source reading as not playing.
    voice_ = backend.Play(clip_, Params(1.0f), VoiceOrigin{Name().c_str(), false});
    paused_ = false;
    Register();
}

void AudioSource::Stop() {
    AudioSystem* system = AudioSystem::Current();
    if (system != nullptr) {
        AudioBackend& backend = system->Backend();
        if (voice_ != 0)
            backend.Stop(voice_);
        for (const OneShot& s : oneShots_)
            backend.Stop(s.voice);
    }
    // The ids are cleared even when there is no system, so none of them is used again later.
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioSystem* system = AudioSystem::Current();
    // Only the main voice can be paused; one-shots are unaffected. A second Pause does nothing.
    if (system == nullptr || voice_ == 0 || paused_)
        return;
    system->Backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || voice_ == 0 || !paused_)
        return;
    system->Backend().SetPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = AudioSystem::Current();
    // A paused voice still counts as active in the backend, so pausing has to be tested here.
    if (system == nullptr || voice_ == 0 || paused_)
        return false;
    return const_cast<AudioSystem*>(system)->Backend().IsActive(voice_);
}

float AudioSource::PlaybackTime() const {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || voice_ == 0)
        return 0.0f;
    return system->Backend().Time(voice_);
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || clip == nullptr)
        return;
    AudioBackend& backend = system->Backend();
    // Ended one-shots are removed first, so their room is reused before the list has to grow.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsActive(s.voice); });
    const float scale = std::max(Finite(volumeScale, 1.0f), 0.0f);
    VoiceParams p = Params(scale);
    p.loop = false;
    const VoiceId voice = backend.Play(clip, p, VoiceOrigin{Name().c_str(), true});
    // A one-shot that failed to start is not recorded, which keeps 0 out of the list.
    if (voice != 0)
        oneShots_.push_back(OneShot{voice, scale});
    Register();
}

int AudioSource::ActiveOneShots() const {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr)
        return 0;
    AudioBackend& backend = system->Backend();
    // Counts by asking the backend, since the list may still hold one-shots that ended after the
    // last cleanup.
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(),
                      [&](const OneShot& s) { return backend.IsActive(s.voice); }));
}

void AudioSource::OnEnable() {
    // Room for the one-shots that overlap on one source (footsteps, an engine start, hits), made
    // on load so that playing one in a frame allocates nothing; more still fit, by growing.
    if (oneShots_.capacity() == 0)
        oneShots_.reserve(8);
    Register();
    // Each enable starts the clip from its beginning, since OnDisable has stopped the earlier
    // voice.
    if (playOnCreate_ && clip_ != nullptr)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

void AudioSource::OnDestroy() {
    // Both calls do nothing more if OnDisable has already run: the ids are cleared and registered_
    // is false.
    Stop();
    Unregister();
}

void AudioSource::SyncVoices(AudioBackend& backend) {
    if (voice_ != 0 && !backend.IsActive(voice_)) {
        // The backend has released this voice, so its id is dropped before a setter can send
        // updates to it.
        voice_ = 0;
        paused_ = false;
    }
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsActive(s.voice); });
    // Moving the object calls no setter, so spatial sources re-send their position here. At blend
    // 0 the position is not heard, and the setters' own pushes are enough.
    if (spatialBlend_ > 0.0f && (voice_ != 0 || !oneShots_.empty()))
        PushParams();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    // Settings are bound to setters rather than fields, so a value written through the registry
    // gets the same limits and push as one set in code.
    type.Setting("clip", &AudioSource::Clip, &AudioSource::SetClip);
    type.Setting("loop", &AudioSource::Loop, &AudioSource::SetLoop);
    type.Setting("pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
    type.Setting("volume", &AudioSource::Volume, &AudioSource::SetVolume).Range(0, 1);
    type.Setting("playOnCreate", &AudioSource::PlayOnCreate, &AudioSource::SetPlayOnCreate);
    type.Setting("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
        .Range(0, 1);
    type.Setting("minDistance", &AudioSource::MinDistance, &AudioSource::SetMinDistance)
        .Unit("m")
        .Min(0);
    type.Setting("maxDistance", &AudioSource::MaxDistance, &AudioSource::SetMaxDistance)
        .Unit("m")
        .Min(0);
    type.Setting("mute", &AudioSource::Mute, &AudioSource::SetMute);
    // Writing true plays the clip from its start, false stops everything.
    type.Accessor<bool>(
        "isPlaying", [](const AudioSource& s) { return s.IsPlaying(); },
        [](AudioSource& s, bool play) {
            if (play)
                s.Play();
            else
                s.Stop();
        });
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("UnPause", &AudioSource::UnPause);
    type.Method("IsPlaying", &AudioSource::IsPlaying);
    type.Method("PlayOneShot", &AudioSource::PlayOneShot);
}

}  // namespace engine
