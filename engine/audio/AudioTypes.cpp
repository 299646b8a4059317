#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Clips are made in code (content/) and found by name as global assets.
    registry.AddAsset<AudioClip>("AudioClip");

    registry.Add<AudioSource>("AudioSource");

    registry.Add<AudioListener>("AudioListener");
}

}  // namespace engine
