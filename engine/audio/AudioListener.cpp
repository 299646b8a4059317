/*
 * Ties a listener to the current audio system: enabling sets it, disabling or destroying clears
 * it. The system is looked up on each call, and without one nothing is done.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
    if (AudioSystem* system = AudioSystem::Current())
        system->ClearListener(*this);
}

float AudioListener::MasterVolume() {
    const AudioSystem* system = AudioSystem::Current();
    // A volume set without a system is dropped, so this still reads 1.
    return system ? system->MasterVolume() : 1.0f;
}

void AudioListener::SetMasterVolume(float volume) {
    if (AudioSystem* system = AudioSystem::Current())
        system->SetMasterVolume(volume);
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current())
        system->SetListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Current())
        system->ClearListener(*this);
}

}  // namespace engine
