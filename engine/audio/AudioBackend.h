#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A playing sound inside a backend; 0 is no voice.
using VoiceId = std::uint32_t;

// How a voice sounds right now.
struct VoiceParams {
    float pitch = 1.0f;   // playback speed factor; 2 is an octave up
    float volume = 1.0f;  // linear gain, 0..1
    bool loop = false;
    // 0: heard at the listener whatever the position; 1: placed at `position` in the world.
    float spatialBlend = 0.0f;
    Vector3 position;
    float minDistance = 1.0f;    // metres within which the volume is full
    float maxDistance = 500.0f;  // metres beyond which it stops falling
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// Who asked for a voice; the capture backend writes it down.
struct VoiceOrigin {
    const char* sourceName = "";  // the object's name; lives at least as long as the call
    bool oneShot = false;
};

// Where sound goes: a sound device, a loopback render, or nowhere. Voices that finish (end of a
// non-looping clip, or Stop) are released by the backend; their ids then read as not playing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` from its beginning; 0 when it cannot play (no clip, no free voice).
    virtual VoiceId Play(const AudioClipRef& clip, const VoiceParams& params,
                         const VoiceOrigin& origin) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Playing or paused, not yet at its end.
    virtual bool IsActive(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Time(VoiceId voice) const = 0;
    virtual void SetListener(const Vector3& position, const Quaternion& rotation, float volume) = 0;
    // Called once per frame with the unscaled frame delta; backends without a device clock
    // advance their voices here.
    virtual void Advance(float deltaSeconds) { (void)deltaSeconds; }
};

}  // namespace engine
