#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioListener;
class CaptureBackend;

// Which backend an AudioSystem starts with.
enum class AudioOutput {
    Device,   // the default sound device; silent, with one warning, when none opens
    Capture,  // CaptureBackend: records and renders through the loopback device (tests)
    Record,   // CaptureBackend without rendering: records what was played (scenario runs)
    Silent,   // SilentBackend: nothing is heard, clocks still run (headless runs, scenarios)
};

// Owns the audio backend, keeps every source's voices at its object's position, places the
// listener and advances the backend once per frame (EndFrame). Sources and listeners reach the
// most recently created live system.
class AudioSystem final : public WorldSystem {
public:
    // `deviceName` picks a sound device for AudioOutput::Device (empty: the default device).
    explicit AudioSystem(AudioOutput output = AudioOutput::Device,
                         const std::string& deviceName = {});
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    AudioBackend& Backend() { return *backend_; }
    // The capture backend when this system runs on one, otherwise null.
    CaptureBackend* Capture() const { return capture_; }
    // True when the requested device could not be opened and the system runs silently.
    bool FellBackToSilence() const { return fellBack_; }

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    void EndFrame() override;
    // Places voices and the listener, then advances the backend by `deltaSeconds`.
    void Update(float deltaSeconds);

    // Internal: sources and listeners sign in while enabled.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void SetListener(AudioListener* listener);
    void ClearListener(AudioListener& listener);

private:
    std::unique_ptr<AudioBackend> backend_;
    CaptureBackend* capture_ = nullptr;
    bool fellBack_ = false;
    float masterVolume_ = 1.0f;
    std::vector<AudioSource*> sources_;
    AudioListener* listener_ = nullptr;
};

}  // namespace engine
