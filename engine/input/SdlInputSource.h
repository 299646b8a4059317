#pragma once
#include <memory>

#include "engine/input/InputSource.h"

namespace engine {

// Keyboard, mouse, gamepads (plugged in and out while running) and touch screens through SDL2.
// The window code pumps the SDL event queue and hands every event to HandleEvent; the next poll
// delivers what they meant. Mouse events that SDL makes up from touches are ignored: the
// InputSystem does its own touch/mouse emulation.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // `sdlEvent` points to an SDL_Event. Returns true when it was an input event.
    bool HandleEvent(const void* sdlEvent);
    // Window size in pixels, used to flip y and scale touch positions when an event names no
    // window SDL knows (the window code sets it on creation and resize).
    void SetWindowSize(int width, int height);
    int ConnectedGamepads() const;

    void Poll(std::vector<InputEvent>& events) override;
    void ApplyCursor(CursorLockMode lockState, bool visible) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
