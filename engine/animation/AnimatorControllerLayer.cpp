/*
 * Fills a layer's state list and finds states in it by hash, giving the index that transitions and
 * defaultState hold.
 */
#include "engine/animation/AnimatorControllerLayer.h"

#include "engine/animation/Animator.h"

namespace engine {

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName,
                                                 std::shared_ptr<const AnimationClip> clip) {
    AnimatorState& s = states.emplace_back();
    s.nameHash = Animator::StringToHash(stateName);
    // Both hashes are taken before stateName is moved from. The path uses the layer's name as it
    // stands now, so renaming the layer later leaves this hash stale.
    s.fullPathHash = Animator::StringToHash(name + "." + stateName);
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    return s;
}

int AnimatorControllerLayer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorControllerLayer::FindStateByName(std::string_view stateName) const {
    return FindState(Animator::StringToHash(stateName));
}

}  // namespace engine
