#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/FootstepProperties.h"
#include "game/character/TPController.h"
#include "game/character/TerrainTextureDetector.h"

namespace Tarnwick::Runtime {

// Plays step, jump and landing sounds that depend on the surface under the character: one ray
// straight down from the middle of the capsule finds it, by the physics material of the collider
// hit or, on terrain tagged "Terrain", by the dominant splat-map texture. A step sounds each time
// the character has covered `stepInterval` metres on the ground. Sits on the character root next
// to the controller, the capsule and an AudioSource that plays every sound as a one-shot.
class SimpleFootstepSystem : public engine::Component {
public:
    static constexpr std::string_view TERRAIN_TAG = "Terrain";
    // s: a contact this soon after the controller last reported no ground still counts as a
    // landing (at least three physics steps are allowed). The ground test sees the ground in the
    // frame the body reaches it, before the contact is reported, so that a plain fall (not a
    // jump) would otherwise never sound.
    static constexpr float LANDING_GRACE = 0.1f;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // Landing: the character comes down onto something with walkable ground below it.
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The first known surface hit by a ray from `position` along `direction` (maxDistance in
    // metres, Infinity for unlimited); Empty when nothing known is hit. Terrain is looked up at
    // the ray's origin. The reference stays valid until the surface list changes.
    const FootstepProperty& GetFootstepPropertyOfSurface(const engine::Vector3& position,
                                                         const engine::Vector3& direction,
                                                         float maxDistance) const;
    // Adds the distance moved since the last measurement; true once stepInterval is covered.
    bool IntervalIsMoved();
    // The terrain texture dominating at `contactPos` (the collider is not used).
    std::shared_ptr<engine::Texture> GetSurfaceTexture(const engine::Collider* collider,
                                                       const engine::Vector3& contactPos) const;
    void ResetMovedInterval() { movedInterval = 0.0f; }
    // One-shot on the audio source; nothing for a null clip.
    void PlayStepSound(const engine::AudioClipRef& clip);

    const std::shared_ptr<FootstepProperties>& GetFootstepProperties() const {
        return footstepProperties;
    }
    void SetFootstepProperties(std::shared_ptr<FootstepProperties> value) {
        footstepProperties = std::move(value);
    }
    float GetStepInterval() const { return stepInterval; }
    void SetStepInterval(float value) { stepInterval = value; }
    TPController* GetController() const { return controller.Get(); }
    void SetController(TPController* value) { controller = value; }
    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }
    engine::LayerMask GetIgnoreLayer() const { return ignoreLayer; }
    float GetMovedInterval() const { return movedInterval; }
    bool GetJumped() const { return jumped; }
    // Game time the controller was last seen off the ground; -1 after a landing.
    double GetLastAirborneTime() const { return lastAirborneTime; }
    const Utility::TerrainTextureDetector& GetTerrainTextureDetector() const {
        return terrainTextureDetector;
    }
    void SetTerrainTextureDetector(Utility::TerrainTextureDetector value) {
        terrainTextureDetector = std::move(value);
    }

    static void Describe(engine::TypeBuilder<SimpleFootstepSystem>& type);

protected:
    void SetIgnoreLayer(engine::LayerMask value) { ignoreLayer = value; }
    const engine::Vector3& GetLastPosition() const { return lastPosition; }
    void SetLastPosition(const engine::Vector3& value) { lastPosition = value; }
    void SetMovedInterval(float value) { movedInterval = value; }

    virtual void StepSoundProcessing();
    virtual void JumpSoundProcessing();
    virtual void LandSoundProcessing();

    // The surface straight below the centre of the capsule's world bounds, unlimited.
    const FootstepProperty& SurfaceBelowCapsule() const;

private:
    void FindTerrain();
    bool CameDownJustNow() const;

    std::shared_ptr<FootstepProperties> footstepProperties;
    float stepInterval = 1.0f;  // m between two step sounds
    Utility::TerrainTextureDetector terrainTextureDetector;
    engine::Ref<TPController> controller;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::LayerMask ignoreLayer;
    engine::Vector3 lastPosition;    // where the last distance measurement was taken
    float movedInterval = 0.0f;      // m since the last step or landing sound
    bool jumped = false;             // a jump was handled and no landing seen since
    double lastAirborneTime = -1.0;  // s of game time; -1: not since the last landing
};

}  // namespace Tarnwick::Runtime
