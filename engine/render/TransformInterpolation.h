#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Draws its object, which game code moves in physics steps, at the pose between its last two
// physics-step poses, as far into the next step as the frame is: the way an interpolated rigid
// body is shown. Without it such an object only moves in frames that run a step, so at 60 frames
// over a 50 Hz step it judders against interpolated bodies (a camera following a character).
//
// Only the drawing sees the interpolated pose: the renderer puts the real pose back, bit for bit,
// before anything else runs, so game logic, probes and physics read what the steps wrote. The
// local pose is interpolated (parents keep their own). Moved outside the physics steps (a
// teleport in OnFrame, the inspector), the object is drawn where it was put until the next step.
class TransformInterpolation : public Component {
public:
    // Called by the RenderSystem around every physics step and around drawing.
    void BeginStep();
    void EndStep();
    // Sets the pose for drawing, `alpha` in [0, 1] from the older step pose to the newer.
    void ApplyForDrawing(float alpha);
    void RestoreAfterDrawing();

    void OnEnable() override;

private:
    Vector3 previousPosition_, stepPosition_;
    Quaternion previousRotation_, stepRotation_;
    std::uint64_t stepVersion_ = 0;  // the transform's version when the last step ended
    bool stepBegun_ = false;         // enabled before the running step began
    bool hasSteps_ = false;          // a step ended since the component was enabled
    bool applied_ = false;
    Transform::LocalPoseState saved_;
};

}  // namespace engine
