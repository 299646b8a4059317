/*
 * Makes the animation types known to the scene-file registry under fixed string names. Enums,
 * shared assets and the component each go through their own kind of registration call.
 */
#include "engine/animation/AnimationTypes.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    // Each row ties a string to a bone value, so the spelling here is what the registry is given,
    // independent of the enumerator's own name. A bone added to the enum needs a row here too.
    registry.AddEnum<HumanBodyBones>("HumanBodyBones",
                                     {{"Hips", HumanBodyBones::Hips},
                                      {"LeftUpperLeg", HumanBodyBones::LeftUpperLeg},
                                      {"RightUpperLeg", HumanBodyBones::RightUpperLeg},
                                      {"LeftLowerLeg", HumanBodyBones::LeftLowerLeg},
                                      {"RightLowerLeg", HumanBodyBones::RightLowerLeg},
                                      {"LeftFoot", HumanBodyBones::LeftFoot},
                                      {"RightFoot", HumanBodyBones::RightFoot},
                                      {"Spine", HumanBodyBones::Spine},
                                      {"Chest", HumanBodyBones::Chest},
                                      {"Neck", HumanBodyBones::Neck},
                                      {"Head", HumanBodyBones::Head},
                                      {"LeftShoulder", HumanBodyBones::LeftShoulder},
                                      {"RightShoulder", HumanBodyBones::RightShoulder},
                                      {"LeftUpperArm", HumanBodyBones::LeftUpperArm},
                                      {"RightUpperArm", HumanBodyBones::RightUpperArm},
                                      {"LeftLowerArm", HumanBodyBones::LeftLowerArm},
                                      {"RightLowerArm", HumanBodyBones::RightLowerArm},
                                      {"LeftHand", HumanBodyBones::LeftHand},
                                      {"RightHand", HumanBodyBones::RightHand},
                                      {"LeftToes", HumanBodyBones::LeftToes},
                                      {"RightToes", HumanBodyBones::RightToes}});
    // Unlike the bones, this enum is passed with its type name alone and no table of values.
    registry.AddEnum<AvatarIKGoal>("AvatarIKGoal");

    // Controllers and clips are made in code (content) and reached by name as global assets.
    registry.AddAsset<AnimatorController>("AnimatorController");
    // Controllers refer to clips through shared pointers, but clips are also registered as an
    // asset kind of their own.
    registry.AddAsset<AnimationClip>("AnimationClip");

    // The settings, state readings and methods offered for this component are listed in
    // Animator::Describe.
    registry.Add<Animator>("Animator");
}

}  // namespace engine
