#include "engine/animation/AnimationTypes.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

namespace {

// A field scenarios and the inspector can read but not write (the animator computes it).
template <class V, class Get>
void ReadOnly(TypeBuilder<Animator>& builder, TypeRegistry& registry, std::string name, Get get) {
    FieldInfo field;
    field.name = std::move(name);
    field.type = FieldTraits<V>::Type();
    TypeRegistry* reg = &registry;
    field.get = [reg, get](const void* self) {
        return FieldTraits<V>::To(*reg, get(*static_cast<const Animator*>(self)));
    };
    field.set = [](void*, const FieldValue&) { return false; };
    field.owner = &builder.Info();
    builder.Info().fields.push_back(std::move(field));
}

}  // namespace

void RegisterAnimationTypes(TypeRegistry& registry) {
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
    registry.AddEnum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                    {"RightFoot", AvatarIKGoal::RightFoot},
                                                    {"LeftHand", AvatarIKGoal::LeftHand},
                                                    {"RightHand", AvatarIKGoal::RightHand}});

    // Controllers and clips are made in code (content) and reached by name as global assets.
    registry.AddAsset<AnimatorController>("AnimatorController");
    registry.AddAsset<AnimationClip>("AnimationClip");

    auto animator =
        registry.Add<Animator>("Animator")
            .Field("applyRootMotion", &Animator::applyRootMotion)
            .Field("speed", &Animator::speed)
            .Accessor<std::shared_ptr<const AnimatorController>>(
                "controller", [](const Animator& a) { return a.GetController(); },
                [](Animator& a, std::shared_ptr<const AnimatorController> c) {
                    a.SetController(std::move(c));
                })
            .Method("SetFloat",
                    [](Animator& a, std::string name, float value) { a.SetFloat(name, value); })
            .Method("SetInteger",
                    [](Animator& a, std::string name, int value) { a.SetInteger(name, value); })
            .Method("SetBool",
                    [](Animator& a, std::string name, bool value) { a.SetBool(name, value); })
            .Method("SetTrigger", [](Animator& a, std::string name) { a.SetTrigger(name); })
            .Method("ResetTrigger", [](Animator& a, std::string name) { a.ResetTrigger(name); })
            .Method("GetFloat", [](Animator& a, std::string name) { return a.GetFloat(name); })
            .Method("GetInteger", [](Animator& a, std::string name) { return a.GetInteger(name); })
            .Method("GetBool", [](Animator& a, std::string name) { return a.GetBool(name); })
            .Method("CrossFadeInFixedTime",
                    [](Animator& a, std::string state, float seconds) {
                        a.CrossFadeInFixedTime(state, seconds);
                    })
            .Method("Play",
                    [](Animator& a, std::string state) { a.Play(Animator::StringToHash(state)); })
            .Method("IsInTransition",
                    [](Animator& a, int layer) { return a.IsInTransition(layer); })
            .Method("GetBonePosition", [](Animator& a, HumanBodyBones bone) {
                Transform* t = a.GetBoneTransform(bone);
                return t ? t->Position() : Vector3::zero;
            });
    ReadOnly<std::string>(animator, registry, "currentState",
                          [](const Animator& a) { return a.GetCurrentStateName(0); });
    ReadOnly<float>(animator, registry, "normalizedTime", [](const Animator& a) {
        return a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    });
    ReadOnly<bool>(animator, registry, "isInTransition",
                   [](const Animator& a) { return a.IsInTransition(0); });
    ReadOnly<Vector3>(animator, registry, "deltaPosition",
                      [](const Animator& a) { return a.deltaPosition(); });
    ReadOnly<Quaternion>(animator, registry, "deltaRotation",
                         [](const Animator& a) { return a.deltaRotation(); });
}

}  // namespace engine
