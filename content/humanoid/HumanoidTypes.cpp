/*
 * Publishes the humanoid in the type registry: its controller, a template that builds the
 * character, and its animation clips. The clips and controller are built once, up front, and every
 * later use shares them. The sounds are looked up during this call, so they have to be registered
 * earlier to be heard.
 */
#include "content/humanoid/HumanoidTypes.h"

#include <string>

#include "content/humanoid/HumanoidClips.h"
#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/body/HealthSoundEffects.h"

namespace content {

void RegisterHumanoidTypes(engine::TypeRegistry& registry) {
    const HumanoidClips clips = HumanoidClips::Build();
    std::shared_ptr<const engine::AnimatorController> controller = HumanoidController::Build(clips);
    // The registry takes a non-const pointer, hence the cast; it shares the same controller object
    // and copies nothing.
    registry.AddGlobalAsset<engine::AnimatorController>(
        "HumanoidController", std::const_pointer_cast<engine::AnimatorController>(controller));
    // The health's sounds, from the synthesised clips when they are registered (before this).
    auto clip = [&registry](const char* name) -> engine::AudioClipRef {
        // Looked up by name and type together, which is what allows the static cast below. A
        // missing clip gives null instead of stopping the registration.
        const engine::AssetValue* found = registry.FindGlobalAsset(name, typeid(engine::AudioClip));
        return found ? std::static_pointer_cast<const engine::AudioClip>(found->asset) : nullptr;
    };
    const Tarnwick::Runtime::HealthSoundEffects healthSounds(
        clip("Sounds/Damage"), clip("Sounds/FallImpact"), clip("Sounds/Heartbeat"), 1.0f, 50,
        clip("Sounds/Death"));
    // Every humanoid made from the template shares the one controller.
    registry.AddGlobalAsset<engine::Template>(
        "Humanoid",
        engine::Template::FromGenerator(
            "Humanoid", [controller, healthSounds](engine::Scene& scene) -> engine::SceneObject& {
                // Runs each time the template is used, long after this function has returned, so
                // the controller and sounds are captured by value. Everything else keeps the
                // defaults, which make the player.
                HumanoidOptions options;
                options.controller = controller;
                options.healthSounds = healthSounds;
                return HumanoidTemplate::Build(options, &scene);
            }));
    for (const HumanoidClips::Clip& clip :
         {clips.idle,           clips.walk,          clips.run,
          clips.sprint,         clips.walkBack,      clips.runBack,
          clips.strafeLeftWalk, clips.strafeLeftRun, clips.strafeRightWalk,
          clips.strafeRightRun, clips.crouchIdle,    clips.crouchWalk,
          clips.crouchWalkBack, clips.crouchLeft,    clips.crouchRight,
          clips.rise,           clips.apex,          clips.fall,
          clips.land,           clips.jump,          clips.jumpMove,
          clips.fromBelly,      clips.fromBack}) {
        // The key comes from the clip's own name, so renaming a clip also changes the name scene
        // files must use.
        registry.AddGlobalAsset<engine::AnimationClip>(
            "Humanoid/" + clip->Name(), std::const_pointer_cast<engine::AnimationClip>(clip));
    }
}

}  // namespace content
