#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/humanoid/HumanoidLook.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/body/HealthSoundEffects.h"
#include "game/body/VelocityDamageProperties.h"

namespace engine {
class Scene;
}

namespace content {

// How to build a humanoid. The defaults make the player character.
struct HumanoidOptions {
    std::string name = "Player";
    std::string tag = "Player";
    int layer = 21;  // "Player"
    engine::Vector3 position;
    engine::Quaternion rotation;
    float mass = 70.0f;  // kg: the character's body, and the ragdoll's bodies together
    // Root rigid body (rotation frozen) and capsule collider (height 1.8, radius 0.3, centre
    // 0.9); and the prepared ragdoll on the bones (kinematic bodies, trigger colliders, joints).
    bool physics = true;
    bool ragdoll = true;
    // The character controller (TPController, with its animator feed) on the root; it needs
    // the physics body above.
    bool characterController = true;
    // The body on the root (needs physics, the ragdoll and the controller): the ragdoll's
    // switching (AdaptiveRagdollSystem), health with the impact bands below (CharacterHealth) and
    // an audio source for its sounds.
    bool body = true;
    // The health's sounds (damage, impact, heartbeat, death); none by default.
    Tarnwick::Runtime::HealthSoundEffects healthSounds =
        Tarnwick::Runtime::HealthSoundEffects::Empty;
    // Mannequin look: a mesh renderer per bone on a child "<Bone>_Visual".
    bool visuals = true;
    // Shared controller; built (with its clips) when empty. Share one between humanoids.
    std::shared_ptr<const engine::AnimatorController> controller;
    // Called for each bone primitive after the built-in visual (or instead of it, with visuals
    // off): a hook for other looks.
    std::function<void(engine::SceneObject& bone, const BonePrimitive& primitive)> addVisual;
};

struct HumanoidTemplate {
    static constexpr float CAPSULE_HEIGHT = 1.8f;
    static constexpr float CAPSULE_RADIUS = 0.3f;
    static constexpr float CAPSULE_CENTRE = 0.9f;

    // The impact bands of the humanoid's health, by impact speed (m/s, both ends inclusive, so
    // neighbours leave a 1 mm/s gap): 8 m/s (a hard landing from about 3 m) costs 10, 11 m/s
    // (a drop of about 6 m, which throws the body into the ragdoll) costs 35, and 15 m/s or
    // more (a fall of about 11 m) kills.
    static std::vector<Tarnwick::Runtime::VelocityDamageProperties> ImpactBands();

    // Builds the humanoid in `scene` (the active scene when null) and returns its root. Its
    // components activate together once everything is in place.
    static engine::SceneObject& Build(const HumanoidOptions& options = {},
                                      engine::Scene* scene = nullptr);
};

}  // namespace content
