#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Clips are made in code (content/) and found by name as global assets.
    registry.AddAsset<AudioClip>("AudioClip");

    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Field("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Default(false)
        .Field("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Default(1.0f)
        .Field("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Default(1.0f)
        .Field("playOnCreate", &AudioSource::PlayOnCreate, &AudioSource::SetPlayOnCreate)
        .Default(true)
        .Field("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
        .Default(0.0f)
        .Field("minDistance", &AudioSource::MinDistance, &AudioSource::SetMinDistance)
        .Default(1.0f)
        .Field("maxDistance", &AudioSource::MaxDistance, &AudioSource::SetMaxDistance)
        .Default(500.0f)
        .Field("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Default(false)
        // Writing true plays the clip from its start, false stops everything.
        .Accessor<bool>(
            "isPlaying", [](const AudioSource& s) { return s.IsPlaying(); },
            [](AudioSource& s, bool play) {
                if (play)
                    s.Play();
                else
                    s.Stop();
            })
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("IsPlaying", &AudioSource::IsPlaying)
        .Method("PlayOneShot", &AudioSource::PlayOneShot);

    registry.Add<AudioListener>("AudioListener");
}

}  // namespace engine
