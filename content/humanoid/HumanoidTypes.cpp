#include "content/humanoid/HumanoidTypes.h"

#include <string>

#include "content/humanoid/HumanoidClips.h"
#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace content {

void RegisterHumanoidTypes(engine::TypeRegistry& registry) {
    const HumanoidClips clips = HumanoidClips::Build();
    std::shared_ptr<const engine::AnimatorController> controller = HumanoidController::Build(clips);
    registry.AddGlobalAsset<engine::AnimatorController>(
        "HumanoidController", std::const_pointer_cast<engine::AnimatorController>(controller));
    // Every humanoid made from the template shares the one controller.
    registry.AddGlobalAsset<engine::Template>(
        "Humanoid", engine::Template::FromGenerator(
                        "Humanoid", [controller](engine::Scene& scene) -> engine::SceneObject& {
                            HumanoidOptions options;
                            options.controller = controller;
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
        registry.AddGlobalAsset<engine::AnimationClip>(
            "Humanoid/" + clip->Name(), std::const_pointer_cast<engine::AnimationClip>(clip));
    }
}

}  // namespace content
