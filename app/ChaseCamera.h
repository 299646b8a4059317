#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"

// For pictures of a scene whose camera stands still (the Course's overview): the main camera
// follows the "Player" from behind and above, so the character fills a good part of the frame
// wherever the run takes it. Scenes with an orbit camera (a TPCamera on the main camera) keep
// their own. Only the picture changes: no game code reads the main camera's transform.
class ChaseCamera final : public engine::WorldSystem {
public:
    // Behind the player, above the ground (m), and the point looked at above its feet (m).
    static constexpr float DISTANCE = 4.2f;
    static constexpr float HEIGHT = 2.1f;
    static constexpr float LOOK_HEIGHT = 1.1f;
    // How fast the camera closes on where it should be (1/s): smooth through turns.
    static constexpr float FOLLOW_RATE = 4.0f;

    // After animation, before the frame is drawn.
    void AnimationPass() override;
    void SceneLoaded(engine::Scene& scene) override;

private:
    bool placed_ = false;
    engine::Vector3 position_;
};
