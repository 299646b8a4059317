#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class BlendTreeType {
    // Children on a line by `threshold`; the two neighbours of the parameter value blend.
    Simple1D,
    // Children at 2D `position`s over two parameters, blended by gradient bands: each child's
    // weight falls off linearly towards every other child; exact at a child's position.
    FreeformCartesian2D,
};

struct BlendTreeChild {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;  // Simple1D: parameter value where this child plays alone
    Vector2 position;        // FreeformCartesian2D: (x parameter, y parameter) of this child
    float timeScale = 1.0f;  // playback rate of this child relative to the state
};

// A state's motion that blends several clips by one or two float parameters. Children's clips
// play in step: the state's normalised time is shared, its length is the weighted length.
class BlendTree {
public:
    static constexpr int MAX_CHILDREN = 32;

    BlendTreeType type = BlendTreeType::Simple1D;
    std::string parameter;   // x (or the only) parameter name
    std::string parameterY;  // y parameter name (2D only)
    int parameterHash = 0;   // set from the names by SetParameters
    int parameterYHash = 0;
    std::vector<BlendTreeChild> children;

    void SetParameters(std::string x, std::string y = {});
    // Adds a child; asserts on more than MAX_CHILDREN.
    BlendTreeChild& AddChild(std::shared_ptr<const AnimationClip> clip, float threshold);
    BlendTreeChild& AddChild(std::shared_ptr<const AnimationClip> clip, Vector2 position);

    // Writes the weight of every child for the parameter values into `weights` (size >=
    // children.size()); the weights sum to 1 (all zero for a tree without children).
    void ComputeWeights(float x, float y, float* weights) const;
};

}  // namespace engine
