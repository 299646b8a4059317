/*
 * Holds a list of animator pointers and updates them in one pass. An animator may leave while the
 * pass is running, so removal then only blanks its slot, and the blanks are swept out after the
 * loop.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem() {
    animators_.reserve(64);
    // Animators enabled before the system was added join now.
    if (!World::HasCurrent())
        return;
    std::vector<Animator*> existing;
    World::Current().FindObjectsOfType<Animator>(existing);
    for (Animator* a : existing) {
        // A null system_ means the animator is in no list yet.
        if (a->system_ == nullptr) {
            a->system_ = this;
            Add(*a);
        }
    }
}

void AnimationSystem::AnimationPass() {
    const float dt = Time::DeltaTime();
    iterating_ = true;
    // Animators enabled during the pass wait for the next frame.
    const std::size_t count = animators_.size();
    // Indexing, not iterators: Add may reallocate the vector mid-pass, and the fixed count leaves
    // newcomers out.
    for (std::size_t i = 0; i < count && i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a && a->Started() && a->IsActiveAndEnabled())
            a->Update(dt);
    }
    iterating_ = false;
    if (removedDuringPass_) {
        std::erase(animators_, nullptr);
        removedDuringPass_ = false;
    }
}

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end())
        return;
    // Erasing here would shift the next animator into a slot the running loop has passed, and it
    // would miss its update.
    if (iterating_) {
        *it = nullptr;
        removedDuringPass_ = true;
    } else {
        animators_.erase(it);
    }
}

}  // namespace engine
