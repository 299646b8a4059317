#include "content/humanoid/HumanoidTypes.h"

#include <string>

#include "content/humanoid/HumanoidClips.h"
#include "content/humanoid/HumanoidController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scenefile/TypeRegistry.h"

namespace content {

void RegisterHumanoidTypes(engine::TypeRegistry& registry) {
    const HumanoidClips clips = HumanoidClips::Build();
    registry.AddGlobalAsset<engine::AnimatorController>("Humanoid",
                                                        HumanoidController::Build(clips));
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
