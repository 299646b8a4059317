#pragma once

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
// local pose is interpolated (parents keep their own), position and rotation each on its own: one
// that changed outside the physics steps since the last one (a teleport in OnFrame, the
// inspector, a character turned every frame while its body moves in steps) is drawn as it is.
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
    bool stepBegun_ = false;  // enabled before the running step began
    bool hasSteps_ = false;   // a step ended since the component was enabled
    bool applied_ = false;
    Transform::LocalPoseState saved_;
};

}  // namespace engine
