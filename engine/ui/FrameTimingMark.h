#pragma once

#include <cstdint>

#include "engine/core/WorldSystem.h"
#include "engine/ui/FrameTimes.h"

namespace engine {

// Measures the engine passes of a frame. Add one mark with role Open before every other system
// and one with role Close after all of them: each pass (physics steps, animation, render, GUI)
// then runs between the Open and the Close call of that pass, and the pair times it.
class FrameTimingMark final : public WorldSystem {
public:
    enum class Role { Open, Close };
    FrameTimingMark(Role role, FrameTimes& out, FrameTimingMark* open = nullptr);

    void BeginFrame() override;
    void PhysicsStep(float dt) override;
    void AnimationPass() override;
    void Render() override;
    void BeginGUI() override;
    void EndGUI() override;
    void EndFrame() override;

private:
    Role role_;
    FrameTimes& out_;
    FrameTimingMark* open_;
    // Open mark: start stamps and this frame's sums (seconds).
    std::int64_t frameStart_ = 0, passStart_ = 0;
    double physics_ = 0, animation_ = 0, render_ = 0, gui_ = 0;
    int steps_ = 0;

    static std::int64_t Now();
    void Closed(double& sum);
};

}  // namespace engine
