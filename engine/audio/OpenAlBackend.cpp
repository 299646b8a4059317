#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/DebugLog.h"

namespace engine {
namespace {

// OpenAL works on the current context; with several backends alive (a device and a loopback in
// one process) each call makes its own context current first.
ALCcontext* g_currentContext = nullptr;

// The engine's frame is left-handed (z forward); OpenAL's is right-handed (-z forward).
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Pitch 0 would be rejected by OpenAL; a very slow pitch is as good as still.
constexpr float MIN_AL_PITCH = 0.0001f;
// On a machine without a sound card, opening the device makes OpenAL Soft and the ALSA library
// under it print a dozen lines of their own; the engine says it once, as a warning. OpenAL Soft
// reads its log level from the environment (a level the user set is kept). ALSA prints through
// an error handler that only its own library can replace: it is loaded here, as OpenAL would
// load it, and given one that drops the text. Nothing happens where ALSA is not installed.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraries() {
    static const bool done = [] {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(DropAlsaMessage);
            // Kept loaded: the handler must outlive every ALSA call OpenAL makes.
        }
        return true;
    }();
    (void)done;
}

// OpenAL Soft's default number of mono sources.
constexpr std::size_t MAX_SOURCES = 255;
// Sources kept bound to their last clip: more than the game has clips, well below MAX_SOURCES.
constexpr std::size_t BOUND_SOURCES = 96;

}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    struct Buffer {
        std::uint64_t clipId = 0;
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    struct Voice {
        VoiceId id = 0;
        ALuint source = 0;
        ALuint buffer = 0;
        AudioClipRef clip;  // keeps the clip (and so its buffer) alive while it sounds
        bool paused = false;
    };
    std::vector<Buffer> buffers;
    std::vector<Voice> voices;
    // Stopped sources keep their buffer bound: handing one out again for the same clip needs no
    // new binding (OpenAL Soft allocates a buffer-queue entry on every AL_BUFFER change, and
    // footsteps replay the same few clips all the time).
    struct FreeSource {
        ALuint source = 0;
        ALuint buffer = 0;
    };
    std::vector<FreeSource> freeSources;
    std::size_t sourceCount = 0;
    VoiceId nextId = 1;
    std::vector<short> conversion;

    ~Impl() {
        MakeCurrent();
        for (const Voice& v : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (const FreeSource& f : freeSources)
            alDeleteSources(1, &f.source);
        for (const Buffer& b : buffers)
            alDeleteBuffers(1, &b.buffer);
        if (g_currentContext == context) {
            alcMakeContextCurrent(nullptr);
            g_currentContext = nullptr;
        }
        if (context != nullptr)
            alcDestroyContext(context);
        if (device != nullptr)
            alcCloseDevice(device);
    }

    void MakeCurrent() {
        if (g_currentContext != context) {
            alcMakeContextCurrent(context);
            g_currentContext = context;
        }
    }

    Voice* Find(VoiceId id) {
        for (Voice& v : voices) {
            if (v.id == id)
                return &v;
        }
        return nullptr;
    }

    ALint State(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    void Release(std::size_t index) {
        Voice& v = voices[index];
        alSourceStop(v.source);
        freeSources.push_back(FreeSource{v.source, v.buffer});
        voices.erase(voices.begin() + static_cast<long>(index));
    }

    // Gives finished voices' sources back.
    void Reap() {
        for (std::size_t i = voices.size(); i-- > 0;) {
            if (!voices[i].paused && State(voices[i].source) == AL_STOPPED)
                Release(i);
        }
    }

    ALuint BufferFor(const AudioClipRef& clip) {
        for (const Buffer& b : buffers) {
            if (b.clipId == clip->Id())
                return b.buffer;
        }
        // Buffers of clips that no longer exist go before a new one comes. No voice plays them
        // (a voice holds its clip), but stopped sources may still have them bound.
        std::erase_if(buffers, [&](const Buffer& b) {
            if (!b.clip.expired())
                return false;
            for (FreeSource& f : freeSources) {
                if (f.buffer == b.buffer) {
                    alSourcei(f.source, AL_BUFFER, 0);
                    f.buffer = 0;
                }
            }
            alDeleteBuffers(1, &b.buffer);
            return true;
        });
        const std::vector<float>& samples = clip->Samples();
        conversion.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
            conversion[i] = static_cast<short>(std::lround(s * 32767.0f));
        }
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     conversion.data(), static_cast<ALsizei>(conversion.size() * sizeof(short)),
                     clip->Frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            DebugLog::Error("Audio: the clip \"" + clip->Name() + "\" could not be loaded");
            return 0;
        }
        buffers.push_back(Buffer{clip->Id(), clip, buffer});
        return buffer;
    }

    // A new source with `buffer` bound; 0 at the source limit or when OpenAL has no more.
    ALuint NewSource(ALuint buffer) {
        if (sourceCount >= MAX_SOURCES)
            return 0;
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        ++sourceCount;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        return s;
    }

    // A source with `buffer` bound and ready to play (after Reap); 0 when every voice is busy.
    ALuint TakeSource(ALuint buffer) {
        for (std::size_t i = 0; i < freeSources.size(); ++i) {
            if (freeSources[i].buffer == buffer) {
                const ALuint s = freeSources[i].source;
                freeSources[i] = freeSources.back();
                freeSources.pop_back();
                return s;
            }
        }
        // No free source has this clip: a new one while the pool is small, so that every clip in
        // use keeps a source of its own; past that (or when OpenAL gives no more), a free one is
        // bound anew.
        if (sourceCount < BOUND_SOURCES || freeSources.empty()) {
            if (const ALuint s = NewSource(buffer))
                return s;
        }
        if (freeSources.empty())
            return 0;
        const ALuint s = freeSources.back().source;
        freeSources.pop_back();
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        return s;
    }

    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_PITCH, std::max(p.pitch, MIN_AL_PITCH));
        alSourcef(source, AL_GAIN, std::max(p.volume, 0.0f));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatialBlend >= 0.5f) {
            ALfloat pos[3];
            ToAl(p.position, pos);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, pos);
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.001f));
            alSourcef(source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        } else {
            const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcefv(source, AL_POSITION, zero);
        }
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName) {
    QuietSoundLibraries();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (impl->device == nullptr)
        return nullptr;
    impl->context = alcCreateContext(impl->device, nullptr);
    if (impl->context == nullptr)
        return nullptr;
    ALCint rate = 0;
    alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &rate);
    impl->sampleRate = rate;
    impl->MakeCurrent();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || isFormatSupported == nullptr || renderSamples == nullptr)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = openLoopback(nullptr);
    if (impl->device == nullptr)
        return nullptr;
    if (!isFormatSupported(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (impl->context == nullptr)
        return nullptr;
    impl->loopback = true;
    impl->sampleRate = sampleRate;
    impl->renderSamples = renderSamples;
    impl->MakeCurrent();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

VoiceId OpenAlBackend::Play(const AudioClipRef& clip, const VoiceParams& params,
                            const VoiceOrigin&) {
    if (clip == nullptr || clip->SampleFrames() == 0)
        return 0;
    impl_->MakeCurrent();
    impl_->Reap();  // finished voices let go of their clips and sources first
    const ALuint buffer = impl_->BufferFor(clip);
    if (buffer == 0)
        return 0;
    const ALuint source = impl_->TakeSource(buffer);
    if (source == 0)
        return 0;  // every voice is busy: this sound is dropped
    Impl::Apply(source, params);
    alSourcePlay(source);
    Impl::Voice v;
    v.id = impl_->nextId++;
    if (impl_->nextId == 0)
        impl_->nextId = 1;
    v.source = source;
    v.buffer = buffer;
    v.clip = clip;
    impl_->voices.push_back(std::move(v));
    return impl_->voices.back().id;
}

void OpenAlBackend::Update(VoiceId voice, const VoiceParams& params) {
    impl_->MakeCurrent();
    if (Impl::Voice* v = impl_->Find(voice))
        Impl::Apply(v->source, params);
}

void OpenAlBackend::Stop(VoiceId voice) {
    impl_->MakeCurrent();
    for (std::size_t i = 0; i < impl_->voices.size(); ++i) {
        if (impl_->voices[i].id == voice) {
            impl_->Release(i);
            return;
        }
    }
}

void OpenAlBackend::SetPaused(VoiceId voice, bool paused) {
    impl_->MakeCurrent();
    Impl::Voice* v = impl_->Find(voice);
    if (v == nullptr || v->paused == paused)
        return;
    if (paused && impl_->State(v->source) == AL_STOPPED)
        return;  // already at its end
    v->paused = paused;
    if (paused)
        alSourcePause(v->source);
    else
        alSourcePlay(v->source);
}

bool OpenAlBackend::IsActive(VoiceId voice) const {
    impl_->MakeCurrent();
    Impl::Voice* v = impl_->Find(voice);
    if (v == nullptr)
        return false;
    return v->paused || impl_->State(v->source) != AL_STOPPED;
}

bool OpenAlBackend::IsPaused(VoiceId voice) const {
    const Impl::Voice* v = impl_->Find(voice);
    return v != nullptr && v->paused;
}

float OpenAlBackend::Time(VoiceId voice) const {
    impl_->MakeCurrent();
    Impl::Voice* v = impl_->Find(voice);
    if (v == nullptr)
        return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetListener(const Vector3& position, const Quaternion& rotation, float volume) {
    impl_->MakeCurrent();
    ALfloat pos[3];
    ToAl(position, pos);
    ALfloat forward[3];
    ALfloat up[3];
    ToAl(rotation * Vector3::forward, forward);
    ToAl(rotation * Vector3::up, up);
    const ALfloat orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(volume, 0.0f));
}

bool OpenAlBackend::IsLoopback() const {
    return impl_->loopback;
}
int OpenAlBackend::SampleRate() const {
    return impl_->sampleRate;
}

void OpenAlBackend::Render(float* out, std::size_t frames) {
    if (!impl_->loopback || frames == 0)
        return;
    impl_->MakeCurrent();
    impl_->renderSamples(impl_->device, out, static_cast<ALCsizei>(frames));
}

}  // namespace engine
