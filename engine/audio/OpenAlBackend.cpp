#include "engine/audio/OpenAlBackend.h"

namespace engine {

struct OpenAlBackend::Impl {};

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice() {
    return nullptr;
}
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int) {
    return nullptr;
}
OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;
VoiceId OpenAlBackend::Play(const AudioClipRef&, const VoiceParams&, const VoiceOrigin&) {
    return 0;
}
void OpenAlBackend::Update(VoiceId, const VoiceParams&) {}
void OpenAlBackend::Stop(VoiceId) {}
void OpenAlBackend::SetPaused(VoiceId, bool) {}
bool OpenAlBackend::IsActive(VoiceId) const {
    return false;
}
bool OpenAlBackend::IsPaused(VoiceId) const {
    return false;
}
float OpenAlBackend::Time(VoiceId) const {
    return 0.0f;
}
void OpenAlBackend::SetListener(const Vector3&, const Quaternion&, float) {}
bool OpenAlBackend::IsLoopback() const {
    return false;
}
int OpenAlBackend::SampleRate() const {
    return 0;
}
void OpenAlBackend::Render(float*, std::size_t) {}

}  // namespace engine
