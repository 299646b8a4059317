/*
 * Turns the character's movement into sounds along two paths: each grounded frame either plays the
 * jump sound or adds to the distance walked, and a collision may play the landing sound. The two
 * paths share state. The jumped flag set by a frame is cleared by the landing, the airborne time
 * noted each frame lets a later contact count as a landing, and a landing on a known surface
 * restarts the step distance. All three sound methods get their clips through the same downward
 * surface lookup and stay silent when it returns Empty.
 */
#include "game/character/SimpleFootstepSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Terrain.h"
#include "game/character/LNC.h"

namespace Tarnwick::Runtime {

using engine::Vector3;

void SimpleFootstepSystem::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    controller = self.GetComponent<TPController>();
    audioSource = self.GetComponent<engine::AudioSource>();
    capsuleCollider = self.GetComponent<engine::CapsuleCollider>();
    FindTerrain();
    ignoreLayer = LNC::IgnorePlayer;
}

void SimpleFootstepSystem::OnStart() {
    // A terrain loaded with the same scene may only be findable once everything is enabled.
    if (!terrainTextureDetector.GetTerrainData())
        FindTerrain();
}

void SimpleFootstepSystem::FindTerrain() {
    if (!engine::World::HasCurrent())
        return;
    const auto* terrain = engine::World::Current().FindObjectOfType<engine::Terrain>();
    if (terrain && terrain->terrainData)
        terrainTextureDetector.SetTerrainData(terrain->terrainData);
}

void SimpleFootstepSystem::OnFrame() {
    const TPController* c = controller.Get();
    // Noted before the check for a property list, so the time is already right if the list is
    // assigned while the character is in the air.
    if (c && !c->IsGrounded())
        lastAirborneTime = engine::Time::GameTime();
    if (!footstepProperties || !c || !c->IsGrounded())
        return;
    // The controller reports a jump for as long as its jump timer runs, which can be several
    // frames; jumped limits it to one sound. Further grounded frames of the same jump go to the
    // step branch.
    if (c->IsJumping() && !jumped) {
        JumpSoundProcessing();
        jumped = true;
    } else {
        StepSoundProcessing();
    }
}

void SimpleFootstepSystem::OnCollisionEnter(const engine::Collision& collision) {
    const TPController* c = controller.Get();
    if (!Enabled() || !footstepProperties || !c || !capsuleCollider)
        return;
    // One of three signs must show that the character was off the ground: a jump not yet landed,
    // no ground now, or no ground a moment ago. The negated comparison also turns away a NaN
    // velocity.
    if (!(jumped || !c->IsGrounded() || CameDownJustNow()) ||
        !(collision.relativeVelocity.y > 0.0f))
        return;
    const Vector3 centre = capsuleCollider->WorldBounds().center;
    // This ray only decides whether there is ground of the controller's ground layer below; which
    // surface sounds is looked up separately in LandSoundProcessing.
    if (!engine::Physics::Raycast(centre, Vector3::down, engine::Mathf::Infinity,
                                  c->GetGroundLayer().value,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    LandSoundProcessing();
    // Cleared even if the surface was unknown and nothing played, otherwise the next jump would be
    // silent. Resetting the time keeps a second contact within the grace period from passing as
    // another landing by that test.
    jumped = false;
    lastAirborneTime = -1.0;
}

bool SimpleFootstepSystem::CameDownJustNow() const {
    if (lastAirborneTime < 0.0)
        return false;
    // With physics steps of 0.02 s three steps are 0.06 s, so the 0.1 s minimum applies; with
    // steps of 0.05 s the grace grows to 0.15 s.
    const double grace = engine::Mathf::Max(LANDING_GRACE, 3.0f * engine::Time::FixedDeltaTime());
    return engine::Time::GameTime() - lastAirborneTime <= grace;
}

const FootstepProperty& SimpleFootstepSystem::GetFootstepPropertyOfSurface(
    const Vector3& position, const Vector3& direction, float maxDistance) const {
    engine::RaycastHit hit;
    if (!footstepProperties || !engine::Physics::Raycast(position, direction, hit, maxDistance) ||
        !hit.collider)
        return FootstepProperty::Empty;
    const engine::Collider& collider = *hit.collider;
    const engine::PhysicMaterial* material = collider.SharedMaterial().get();
    const bool onTerrain = terrainTextureDetector.GetTerrainData() &&
                           collider.GetSceneObject().CompareTag(TERRAIN_TAG);
    // Looked up once, and only when some property could need it.
    const engine::Texture* texture =
        onTerrain ? terrainTextureDetector.GetActiveTexturePointer(position) : nullptr;
    // List order decides: the first property that matches by material or by texture wins, even if
    // a later one would match by the other criterion.
    for (const FootstepProperty& property : footstepProperties->Properties()) {
        if (property.ComparePhysicMaterial(material) || property.CompareTexture(texture))
            return property;
    }
    return FootstepProperty::Empty;
}

bool SimpleFootstepSystem::IntervalIsMoved() {
    const Vector3 position = GetTransform().Position();
    // Straight-line distance, height included. The sum is not reset here, so the result stays true
    // on later calls until the caller or ResetMovedInterval clears it.
    movedInterval += Vector3::Distance(lastPosition, position);
    lastPosition = position;
    return movedInterval >= stepInterval;
}

std::shared_ptr<engine::Texture> SimpleFootstepSystem::GetSurfaceTexture(
    const engine::Collider* collider, const Vector3& contactPos) const {
    (void)collider;
    return terrainTextureDetector.GetActiveTexture(contactPos);
}

void SimpleFootstepSystem::PlayStepSound(const engine::AudioClipRef& clip) {
    if (clip && audioSource)
        audioSource->PlayOneShot(clip);
}

const FootstepProperty& SimpleFootstepSystem::SurfaceBelowCapsule() const {
    if (!capsuleCollider)
        return FootstepProperty::Empty;
    return GetFootstepPropertyOfSurface(capsuleCollider->WorldBounds().center, Vector3::down,
                                        engine::Mathf::Infinity);
}

void SimpleFootstepSystem::StepSoundProcessing() {
    if (!IntervalIsMoved())
        return;
    // On an unknown surface the covered distance is kept, so a step sounds on the first frame
    // above a known one.
    const FootstepProperty& property = SurfaceBelowCapsule();
    if (property.IsEmpty())
        return;
    PlayStepSound(property.GetRandomStepSound());
    // The excess is dropped: 1.1 m covered with an interval of 1 m restarts at 0, not at 0.1.
    movedInterval = 0.0f;
}

void SimpleFootstepSystem::JumpSoundProcessing() {
    const FootstepProperty& property = SurfaceBelowCapsule();
    if (property.IsEmpty() || property.GetJumpSounds().empty())
        return;
    PlayStepSound(property.GetJumpSounds().front());
}

void SimpleFootstepSystem::LandSoundProcessing() {
    const FootstepProperty& property = SurfaceBelowCapsule();
    if (property.IsEmpty())
        return;
    // A known surface without landing clips still restarts the step distance, so that no step
    // follows directly on the landing.
    if (!property.GetLandSounds().empty())
        PlayStepSound(property.GetLandSounds().front());
    movedInterval = 0.0f;
}

void SimpleFootstepSystem::Describe(engine::TypeBuilder<SimpleFootstepSystem>& type) {
    using S = SimpleFootstepSystem;
    type.Setting("footstepProperties", &S::footstepProperties);
    type.Setting("stepInterval", &S::stepInterval).Unit("m").Range(0, 100);
    type.State("terrainTextureDetector", &S::terrainTextureDetector);
    type.Setting("controller", &S::controller);
    type.Setting("audioSource", &S::audioSource);
    type.Setting("capsuleCollider", &S::capsuleCollider);
    type.State("ignoreLayer", &S::ignoreLayer);
    type.State("lastPosition", &S::lastPosition).Unit("m");
    type.State("movedInterval", &S::movedInterval).Unit("m");
    type.State("jumped", &S::jumped);
    type.Method("IntervalIsMoved", &S::IntervalIsMoved);
    type.Method("ResetMovedInterval", &S::ResetMovedInterval);
}

}  // namespace Tarnwick::Runtime
