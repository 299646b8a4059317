/*
 * Chooses the backend at construction and drives it once per frame. EndFrame hands the frame time
 * to Update, which places the listener, lets each registered source push its voices, and only then
 * advances the backend, so the sound of a step is made with that step's positions. Sources are
 * held as raw pointers, so they must unregister before they die.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CaptureBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(AudioOutput output, const std::string& deviceName) {
    switch (output) {
        case AudioOutput::Device:
            backend_ = OpenAlBackend::OpenDevice(deviceName);
            if (backend_ == nullptr) {
                DebugLog::Warning(deviceName.empty()
                                      ? std::string("Audio: no sound device could be opened; the "
                                                    "game runs silently")
                                      : "Audio: the sound device \"" + deviceName +
                                            "\" could not be opened; the game runs silently");
                backend_ = std::make_unique<SilentBackend>();
                fellBack_ = true;
            }
            break;
        case AudioOutput::Capture:
        case AudioOutput::Record: {
            // Capture and Record differ only in the last argument: Record passes false and gets no
            // rendering.
            auto capture = std::make_unique<CaptureBackend>(CaptureBackend::DEFAULT_SAMPLE_RATE,
                                                            CaptureBackend::DEFAULT_RENDER_SECONDS,
                                                            output == AudioOutput::Capture);
            // The raw pointer is taken before the move; backend_ keeps the object alive for as
            // long as capture_ is used.
            capture_ = capture.get();
            backend_ = std::move(capture);
            break;
        }
        case AudioOutput::Silent:
            backend_ = std::make_unique<SilentBackend>();
            break;
    }
    sources_.reserve(64);
    g_current = this;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ != nullptr);
    capture_ = dynamic_cast<CaptureBackend*>(backend_.get());
    sources_.reserve(64);
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // Runs while backend_ still exists, as members are destroyed after this body. DetachFromSystem
    // must not call Unregister, which would erase from the list being walked.
    for (AudioSource* s : sources_)
        s->DetachFromSystem();
    // A system already replaced by a newer one leaves the pointer alone.
    if (g_current == this)
        g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

void AudioSystem::SetMasterVolume(float volume) {
    // Clamp alone would let NaN through. The stored value reaches the backend at the next Update.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::Register(AudioSource& source) {
    // A source listed twice would be synced twice per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::SetListener(AudioListener* listener) {
    listener_ = listener;
}

void AudioSystem::ClearListener(AudioListener& listener) {
    // A listener that has been replaced must not remove its successor.
    if (listener_ == &listener)
        listener_ = nullptr;
}

void AudioSystem::EndFrame() {
    // Without a current world the step is 0: voices and listener are still placed.
    Update(World::HasCurrent() ? Time::UnscaledDeltaTime() : 0.0f);
}

void AudioSystem::Update(float deltaSeconds) {
    if (listener_ != nullptr) {
        const Transform& t = listener_->GetTransform();
        backend_->SetListener(t.Position(), t.Rotation(), masterVolume_);
    } else {
        backend_->SetListener(Vector3::zero, Quaternion::identity, masterVolume_);
    }
    for (AudioSource* s : sources_)
        s->SyncVoices(*backend_);
    backend_->Advance(deltaSeconds);
}

}  // namespace engine
