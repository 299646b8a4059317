#pragma once

#include "engine/core/WorldSystem.h"

// Captures the pointer for the game when play starts and after every scene load: locked to the
// window and hidden, so that turning the camera never drags it out of the window or leaves it
// over the character. Escape frees it again (the scene's input component toggles it), and so
// does the pause panel. With touch controls on it leaves the pointer alone. Captured at the end of
// the scene's first frame, after the scene's own start-up code has set the cursor up.
class PointerCapture final : public engine::WorldSystem {
public:
    void SceneLoaded(engine::Scene& scene) override;
    void EndFrame() override;

private:
    bool pending_ = true;
};
