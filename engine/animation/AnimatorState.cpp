/*
 * Answers a state's length and looping from its single clip or, when the tree has children, from
 * theirs.
 */
#include "engine/animation/AnimatorState.h"

namespace engine {

float AnimatorState::Length(const float* childWeights) const {
    if (!UsesBlendTree())
        return clip ? clip->Length() : 1.0f;
    float length = 0.0f;
    float total = 0.0f;
    for (std::size_t i = 0; i < tree.children.size(); ++i) {
        const BlendTreeChild& c = tree.children[i];
        if (!c.clip || childWeights[i] <= 0.0f)
            continue;
        const float scale = c.timeScale > 0.0f ? c.timeScale : 1.0f;
        length += childWeights[i] * c.clip->Length() / scale;
        total += childWeights[i];
    }
    // Dividing by total keeps children without a clip from shortening the result: weight 0.5 on a
    // 2 s clip and 0.5 on none give 1 / 0.5 = 2 s.
    return total > 0.0f && length > 0.0f ? length / total : 1.0f;
}

bool AnimatorState::IsLooping() const {
    if (!UsesBlendTree())
        return clip && clip->IsLooping();
    for (const BlendTreeChild& c : tree.children) {
        if (c.clip && c.clip->IsLooping())
            return true;
    }
    return false;
}

}  // namespace engine
