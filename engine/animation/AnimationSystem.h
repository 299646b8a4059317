#pragma once
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;

// Runs every enabled animator once per frame, at the animation point of the frame (after OnFrame
// and the frame routines, before OnLateFrame). Animators join on enable and leave on disable.
class AnimationSystem final : public WorldSystem {
public:
    AnimationSystem();
    void AnimationPass() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int AnimatorCount() const { return static_cast<int>(animators_.size()); }

private:
    std::vector<Animator*> animators_;
    bool iterating_ = false;
    bool removedDuringPass_ = false;
};

}  // namespace engine
