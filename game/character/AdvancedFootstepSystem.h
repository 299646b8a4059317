#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/character/SimpleFootstepSystem.h"

namespace Tarnwick::Runtime {

// Footsteps with one short ray under each foot instead of one under the body: when the step
// distance is covered, each foot within rayRange of a known surface sounds (both in the same
// frame when both are down).
class AdvancedFootstepSystem : public SimpleFootstepSystem {
public:
    engine::Transform* GetLeftFootPivot() const { return leftFootPivot.Get(); }
    void SetLeftFootPivot(engine::Transform* value) { leftFootPivot = value; }
    engine::Transform* GetRightFootPivot() const { return rightFootPivot.Get(); }
    void SetRightFootPivot(engine::Transform* value) { rightFootPivot = value; }
    float GetRayRange() const { return rayRange; }
    void SetRayRange(float value) { rayRange = value; }

    static void Describe(engine::TypeBuilder<AdvancedFootstepSystem>& type);

protected:
    void StepSoundProcessing() override;

private:
    // True when the foot stood on a known surface and its step sounded.
    bool FootStep(const engine::Transform* pivot);

    engine::Ref<engine::Transform> leftFootPivot;
    engine::Ref<engine::Transform> rightFootPivot;
    float rayRange = 0.17f;  // m below each foot pivot
};

}  // namespace Tarnwick::Runtime
