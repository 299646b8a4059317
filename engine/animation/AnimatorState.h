#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateTransition.h"
#include "engine/animation/BlendTree.h"

namespace engine {

// A state of a layer's state machine: plays one clip or one blend tree.
struct AnimatorState {
    std::string name;
    int nameHash = 0;                           // hash of name
    int fullPathHash = 0;                       // hash of "<layer name>.<name>"
    std::shared_ptr<const AnimationClip> clip;  // used when the tree has no children
    BlendTree tree;
    float speed = 1.0f;  // playback rate; negative values are clamped to 0
    std::vector<AnimatorStateTransition> transitions;

    bool UsesBlendTree() const { return !tree.children.empty(); }
    // Length in seconds at the given child weights (the clip's length for a clip state; 1 for a
    // state without motion).
    float Length(const float* childWeights) const;
    bool IsLooping() const;
};

}  // namespace engine
