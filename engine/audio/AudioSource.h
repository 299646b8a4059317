#pragma once
#include <vector>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips from its object's position: one main clip (Play/Stop/Pause, looping or not) and any
// number of overlapping one-shots. Without an AudioSystem in the world it plays nothing and never
// reports playing.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipRef& Clip() const { return clip_; }
    // Takes effect at the next Play; a playing clip carries on.
    void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Playback speed factor, clamped to [0, 3] (0 holds the sound still); 2 is an octave up.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Linear gain clamped to [0, 1]; applies to one-shots too.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Start the clip whenever the source becomes enabled (in a scene: when it is created).
    bool PlayOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }
    // 0: heard the same wherever the object is; 1: fully placed at the object's position.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from its beginning, also when it was playing or paused.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds the clip where it is; Play or UnPause continues it.
    void Pause();
    void UnPause();
    // The main clip is playing (not paused, not at its end).
    bool IsPlaying() const;
    // Plays `clip` once over whatever else is playing, at Volume() x `volumeScale`.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Seconds into the main clip.
    float PlaybackTime() const;
    // One-shots still sounding.
    int ActiveOneShots() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: the audio system pushes the object's position each frame, and lets go of the
    // source when it shuts down first.
    void SyncVoices(AudioBackend& backend);
    void DetachFromSystem();

private:
    AudioClipRef clip_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool playOnCreate_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool mute_ = false;

    VoiceId voice_ = 0;
    bool paused_ = false;
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };
    std::vector<OneShot> oneShots_;
    bool registered_ = false;

    VoiceParams Params(float volumeScale) const;
    void PushParams();
    void Register();
    void Unregister();

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<AudioSource>& type);
};

}  // namespace engine
