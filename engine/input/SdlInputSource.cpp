#include "engine/input/SdlInputSource.h"

namespace engine {

struct SdlInputSource::Impl {
    std::vector<InputEvent> pending;
};

SdlInputSource::SdlInputSource() : impl_(std::make_unique<Impl>()) {}
SdlInputSource::~SdlInputSource() = default;
bool SdlInputSource::HandleEvent(const void*) {
    return false;
}
void SdlInputSource::SetWindowSize(int, int) {}
int SdlInputSource::ConnectedGamepads() const {
    return 0;
}
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    for (auto& e : impl_->pending)
        events.push_back(std::move(e));
    impl_->pending.clear();
}
void SdlInputSource::ApplyCursor(CursorLockMode, bool) {}

}  // namespace engine
