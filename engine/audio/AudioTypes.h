#pragma once

namespace engine {

class TypeRegistry;

// Registers the AudioClip asset kind, AudioSource (clip, loop, pitch, volume, playOnCreate,
// spatialBlend, minDistance, maxDistance, mute, isPlaying; Play, Stop, Pause, UnPause,
// PlayOneShot) and AudioListener.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
