#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/PostProcessProfile.h"

namespace engine {

// Puts a post-processing profile in effect for every camera. Of several enabled volumes the one
// with the highest priority wins (the first created on a tie).
class PostProcessVolume : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile;
    float priority = 0.0f;
    // 0..1: how much of the profile's effect is applied.
    float weight = 1.0f;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<PostProcessVolume>& type);
};

}  // namespace engine
