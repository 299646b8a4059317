#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationSystem;

// Plays an AnimatorController on the humanoid skeleton under its object. Each frame (from the
// AnimationSystem, after OnFrame) it advances the state machines, samples and blends the pose,
// writes it to the bone transforms, calls OnAfterAnimation on the components of its own object
// (or, when none handles it and applyRootMotion is on, moves the object by the root motion), runs
// the IK pass of every layer that asks for one (OnIKPass(layer), then the solve), and leaves the
// final pose on the bones. A disabled animator leaves the bones alone.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Stable 32-bit hash of a name (state names, "<layer>.<state>" paths, parameter names).
    // Compute it once and keep it; the per-frame calls take the hash.
    static int StringToHash(std::string_view name);

    // --- Set-up -------------------------------------------------------------------------------
    // Shared, read-only controller. Setting it resets parameters and layers to their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return controller_; }
    // Bone map; bound by name under this object on creation unless already set.
    Skeleton& GetSkeleton() { return skeleton_; }
    const Skeleton& GetSkeleton() const { return skeleton_; }
    // Rebinds the skeleton by bone names under this object.
    void Rebind();
    // The transform of a humanoid bone, or null when the skeleton lacks it.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // Move the object by the root motion when no component on it handles OnAfterAnimation.
    bool applyRootMotion = true;
    // Playback rate multiplier (1 = normal, 0 = frozen); negative values act as 0.
    float speed = 1.0f;

    // --- Parameters (unknown hashes or names are ignored; reads answer 0 / false) ---------------
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value);
    // Damped write: moves the parameter towards `value` as a critically damped spring with
    // smoothing time `dampTime` (s) over `deltaTime` (s); dampTime 0 writes the value.
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const;
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view name, int value);
    int GetInteger(int hash) const;
    int GetInteger(std::string_view name) const;
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition consumes it (or ResetTrigger).
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    bool HasParameter(int hash) const;

    // --- States ---------------------------------------------------------------------------------
    int LayerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition (all zero when none runs).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Name of the layer's current state (empty for an unknown layer); for probes and logs.
    const std::string& GetCurrentStateName(int layer) const;
    // Cross-fades to the state with short or full-path hash `stateHash` over `fixedDuration`
    // seconds (0 = cut), entering it at `fixedTimeOffset` seconds. Layer -1 means the first
    // layer holding the state. Takes effect at the next evaluation; an unknown state is logged
    // and ignored.
    void CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    // Cut to a state at normalised time `normalizedTime`.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // True when some layer holds a state with that hash.
    bool HasState(int layer, int stateHash) const;

    // --- Root motion of the last evaluation -----------------------------------------------------
    // World displacement (metres) and rotation change of the object the last evaluation produced.
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    // The object's pose with this evaluation's root motion applied.
    const Vector3& rootPosition() const { return rootPosition_; }
    const Quaternion& rootRotation() const { return rootRotation_; }

    // --- IK (set inside OnIKPass; goals and weights are cleared after each solve) --------------
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    // Weights in [0, 1]: 0 keeps the animated limb, 1 reaches the goal.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    // Direction the knee (legs) or elbow (arms) bends towards, in the object's frame, used when
    // the animated limb is straight. Defaults: knees forward, elbows back and down.
    void SetIKHintDirection(AvatarIKGoal goal, const Vector3& localDirection);
    // Look-at: the head (and with bodyWeight the spine and chest) turn towards the position.
    void SetLookAtPosition(const Vector3& position);
    // weight: overall; bodyWeight/headWeight/eyesWeight: share of spine and chest, of neck and
    // head, of the eyes (this skeleton has no eye bones); clampWeight: 0 lets the head turn up
    // to 180 degrees from its animated direction, 1 forbids any turn, 0.5 allows 90.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);

    // --- Evaluation -----------------------------------------------------------------------------
    // One full evaluation of `deltaTime` seconds (scaled by `speed`): state machines, pose,
    // OnAfterAnimation / root motion, IK passes, pose on the bones. The AnimationSystem calls it
    // each frame; tests may call it directly.
    void Update(float deltaTime);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;          // damped-float spring state
        bool refusedNonFinite = false;  // a NaN or infinity was written (reported once)
    };
    struct StatePlayback {
        int state = -1;
        float normalizedTime = 0.0f;
        float previousNormalizedTime = 0.0f;
    };
    struct LayerRuntime {
        StatePlayback current;
        StatePlayback next;  // state < 0: no transition
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        float weight = 1.0f;
        // Cross-fade asked for since the last evaluation.
        int pendingState = -1;
        float pendingDuration = 0.0f;
        float pendingOffset = 0.0f;  // seconds
        bool pendingNormalized = false;
    };
    struct IKGoalState {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vector3 hint;
    };
    struct LookAtState {
        Vector3 position;
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
    };
    // A sampled pose: local rotations per bone, hips local position, and which bones it sets.
    struct Pose {
        std::array<Quaternion, HUMAN_BONE_COUNT> rotations{};
        std::array<float, HUMAN_BONE_COUNT> weights{};
        Vector3 hipsPosition;
        float hipsWeight = 0.0f;
        Vector3 rootMove;      // object frame, metres moved this evaluation
        float rootYaw = 0.0f;  // degrees turned this evaluation
        // Clears the bones listed (the others are neither read nor written this evaluation).
        void Clear(const std::uint8_t* bones, int count);
    };

    std::shared_ptr<const AnimatorController> controller_;
    Skeleton skeleton_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    std::array<float, BlendTree::MAX_CHILDREN> childWeights_{};  // blend scratch
    // Blend tree weights of the states of the layer being evaluated, worked out when the layer
    // advances and used again when it is sampled: nothing can change a parameter in between
    // (triggers are consumed before), so they are the same numbers. Emptied as each layer starts.
    struct TreeWeights {
        const AnimatorState* state = nullptr;
        std::array<float, BlendTree::MAX_CHILDREN> weights{};
    };
    std::array<TreeWeights, 2> treeWeights_{};
    int treeWeightsCount_ = 0;
    int treeWeightsNext_ = 0;  // the entry a third state would take
    Pose layerPose_;
    Pose finalPose_;
    // The bones bound this evaluation (listed at its start, in bone order), and their transforms:
    // only they are sampled, blended and written; what an unbound bone would get goes nowhere.
    std::array<std::uint8_t, HUMAN_BONE_COUNT> boundBones_{};
    std::array<Transform*, HUMAN_BONE_COUNT> boundTransforms_{};
    int boundCount_ = 0;
    std::array<IKGoalState, AVATAR_IK_GOAL_COUNT> goals_{};
    LookAtState lookAt_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    Vector3 rootPosition_;
    Quaternion rootRotation_;
    AnimationSystem* system_ = nullptr;

    int ParameterIndex(int hash) const;
    // True (with one logged error per parameter) when a float parameter is given NaN or an
    // infinity: the parameter keeps its last value, so blend trees never see it.
    bool RefuseNonFinite(int index, float value);
    float ParameterAsFloat(int index) const;
    bool ConditionHolds(const AnimatorCondition& condition) const;
    void ConsumeTriggers(const AnimatorStateTransition& transition);
    int FindLayerOf(int stateHash) const;
    void ResetRuntime();
    void AdvanceLayer(int layerIndex, float dt);
    void StartTransition(LayerRuntime& layer, int state, float duration, float normalizedOffset);
    float StateLength(const AnimatorState& state) const;
    // The child weights of a blend tree state at the current parameters, remembered for the
    // layer being evaluated (see treeWeights_).
    const float* LayerTreeWeights(const AnimatorState& state);
    void SampleState(const AnimatorState& state, const StatePlayback& playback, float weight,
                     Pose& out);
    void CombineLayer(int layerIndex);
    void ListBoundBones();
    void WritePose();
    void ApplyRootMotion();
    void RunIKPass(int layerIndex);
    void SolveIK();
    void SolveLimb(AvatarIKGoal goal);
    void SolveLookAt();
    AnimatorStateInfo InfoOf(int layer, const StatePlayback& playback) const;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Animator>& type);
};

}  // namespace engine
