#include "engine/render/TransformInterpolation.h"

namespace engine {

void TransformInterpolation::OnEnable() {
    hasSteps_ = false;
    stepBegun_ = false;
    applied_ = false;
}

void TransformInterpolation::BeginStep() {
    // The older pose is where the step starts from: the end of the previous step, or where the
    // object was put between the steps.
    const Transform& t = GetTransform();
    previousPosition_ = t.LocalPosition();
    previousRotation_ = t.LocalRotation();
    stepBegun_ = true;
}

void TransformInterpolation::EndStep() {
    const Transform& t = GetTransform();
    if (!stepBegun_) {  // enabled during the step: no older pose to come from
        previousPosition_ = t.LocalPosition();
        previousRotation_ = t.LocalRotation();
    }
    stepPosition_ = t.LocalPosition();
    stepRotation_ = t.LocalRotation();
    stepBegun_ = false;
    hasSteps_ = true;
}

void TransformInterpolation::ApplyForDrawing(float alpha) {
    Transform& t = GetTransform();
    applied_ = false;
    if (!hasSteps_)
        return;  // no step yet: drawn where it is
    // Exact comparisons: a part still holding the last step's value was not moved since.
    const bool position = t.LocalPosition() == stepPosition_;
    const bool rotation = t.LocalRotation() == stepRotation_;
    if (!position && !rotation)
        return;
    saved_ = t.SaveLocalPose();
    if (position)
        t.SetLocalPosition(Vector3::LerpUnclamped(previousPosition_, stepPosition_, alpha));
    if (rotation)
        t.SetLocalRotation(Quaternion::Slerp(previousRotation_, stepRotation_, alpha));
    applied_ = true;
}

void TransformInterpolation::RestoreAfterDrawing() {
    if (!applied_)
        return;
    GetTransform().RestoreLocalPose(saved_);
    applied_ = false;
}

}  // namespace engine
