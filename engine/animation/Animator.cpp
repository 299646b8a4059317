/*
 * Plays a controller's layered state machines and turns them into bone transforms, root motion and
 * IK corrections. In Update, AdvanceLayer moves each layer's playback and CombineLayer folds its
 * sampled pose into finalPose_. WritePose then copies the result to the transforms, and root
 * motion and IK follow because they build on it. Parameter setters store values for later
 * conditions and blend trees, while Play and cross-fades queue one request per layer. layers_ and
 * parameters_ match the controller's lists index by index, so ResetRuntime must rebuild them when
 * the controller changes.
 */
#include "engine/animation/Animator.h"

#include "engine/scenefile/TypeRegistry.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/TwoBoneIK.h"
#include "engine/core/DebugLog.h"
#include "engine/core/HookDispatch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
using B = HumanBodyBones;

// The three-bone chain that one IK goal moves. LIMBS is indexed by the goal's integer value, so
// its rows must stay in the enum's order.
struct LimbBones {
    B upper;
    B lower;
    B end;
};
constexpr LimbBones LIMBS[AVATAR_IK_GOAL_COUNT] = {
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand},
};

// Local time of a clip at a state's normalised time.
float ClipTime(const AnimationClip& clip, float normalizedTime, float timeScale) {
    // Looping drops whole cycles: on a 2 s clip, 2.25 becomes 0.25 and gives 0.5 s. Without
    // looping, 2.25 is held at 1 and gives 2 s.
    float n = normalizedTime * timeScale;
    if (clip.IsLooping())
        n = n - std::floor(n);
    else
        n = Mathf::Clamp01(n);
    return n * clip.Length();
}

// Normalised time actually played between two readings (a non-looping state stops at its end).
float PlayedNormalized(bool loop, float previous, float now) {
    // Readings are not wrapped, so a step over the loop point needs no special case: 0.95 to 1.05
    // is 0.1.
    if (loop)
        return now - previous;
    // Clamping both ends counts only the part before the end: 0.95 to 1.05 gives 0.05, and later
    // steps give 0, which stops root motion there.
    return Mathf::Clamp01(now) - Mathf::Clamp01(previous);
}

// Adds a weighted quaternion to a running sum that CombineLayer normalises at the end. q and -q
// are the same rotation, so q is flipped when it points away from the sum; otherwise two similar
// rotations could cancel out. On a cleared, all-zero sum the dot is 0 and the sign stays positive.
void Accumulate(Quaternion& acc, const Quaternion& q, float w) {
    const float sign = Quaternion::Dot(acc, q) < 0.0f ? -1.0f : 1.0f;
    acc.x += q.x * w * sign;
    acc.y += q.y * w * sign;
    acc.z += q.z * w * sign;
    acc.w += q.w * w * sign;
}

// Without looping, or with an exit time of 1 or more, the answer stays true once the time is
// reached. Otherwise it is true only for the step that crosses the point: with exit time 0.8,
// going from 1.75 to 1.85 takes the floor from 0 to 1.
bool ReachedExitTime(const AnimatorStateTransition& t, bool loop, float previous, float now) {
    if (!loop || t.exitTime >= 1.0f)
        return now >= t.exitTime;
    // Looping source with an exit time inside the cycle: fires each cycle as the time passes it.
    return std::floor(now - t.exitTime) > std::floor(previous - t.exitTime);
}
}  // namespace

// Rotations start at all zeros, not identity, because Accumulate sums into them. Only the listed
// bones are reset; the others keep old values, so readers must walk the same bone list.
void Animator::Pose::Clear(const std::uint8_t* bones, int count) {
    for (int k = 0; k < count; ++k) {
        const int i = bones[k];
        rotations[i] = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
        weights[i] = 0.0f;
    }
    hipsPosition = Vector3::zero;
    hipsWeight = 0.0f;
    rootMove = Vector3::zero;
    rootYaw = 0.0f;
}

// Default bend directions in the order of LIMBS: both legs forward, both arms equally along
// negative y and negative z at unit length. They are in the object's frame; SolveLimb turns them
// by its rotation.
Animator::Animator() {
    goals_[0].hint = Vector3::forward;
    goals_[1].hint = Vector3::forward;
    goals_[2].hint = Vector3(0.0f, -0.7071068f, -0.7071068f);
    goals_[3].hint = Vector3(0.0f, -0.7071068f, -0.7071068f);
}

// Takes the pointer out of the system's list if OnDisable has not already done so, since the list
// does not own its animators.
Animator::~Animator() {
    if (system_)
        system_->Remove(*this);
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits: stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast to an unsigned byte stops characters above 127 from being sign-extended, which
        // would make the hash depend on whether char is signed.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    // Large hashes become negative ints, so the sign says nothing about whether a hash is valid.
    return static_cast<int>(h);
}

// --- Set-up ---------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Playback positions and parameter values belong to the old controller's lists, so both are
    // thrown away, even if the same controller is set again.
    ResetRuntime();
}

// Rebuilds parameters and layers from the controller's defaults, in the controller's order. With
// no controller both lists stay empty, which makes Update stop early and the layer getters return
// their fallbacks.
void Animator::ResetRuntime() {
    parameters_.clear();
    layers_.clear();
    if (!controller_)
        return;
    controller_->Validate();
    for (const auto& p : controller_->Parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        parameters_.push_back(v);
    }
    for (const auto& l : controller_->Layers()) {
        LayerRuntime r;
        // A default state outside the list is pulled to its nearest end. A layer without states
        // skips this and keeps the initial playback value, as there is no valid index to clamp to.
        if (!l.states.empty())
            r.current.state =
                Mathf::Clamp(l.defaultState, 0, static_cast<int>(l.states.size()) - 1);
        // layers_ is still empty only for the first layer, the base, which gets full weight
        // whatever its default weight says.
        r.weight = layers_.empty() ? 1.0f : l.defaultWeight;
        layers_.push_back(r);
    }
}

void Animator::Rebind() {
    skeleton_.BindByName(GetTransform());
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    // Guards against integers cast to the enum that lie outside the bone range.
    if (i < 0 || i >= HUMAN_BONE_COUNT)
        return nullptr;
    return skeleton_.GetBone(bone);
}

void Animator::OnCreate() {
    // Bones that are already bound are kept, so a binding made before creation is not replaced.
    if (skeleton_.BoneCount() == 0)
        Rebind();
}

// system_ also serves as the mark of being registered. If there is no world or no animation system
// yet, it stays null, and the system's constructor picks the animator up later.
void Animator::OnEnable() {
    if (system_ == nullptr && World::HasCurrent()) {
        system_ = World::Current().GetSystem<AnimationSystem>();
        if (system_)
            system_->Add(*this);
    }
}

// Clearing system_ makes a second call do nothing, which OnDestroy relies on when the animator was
// disabled first, and lets OnEnable register again.
void Animator::OnDisable() {
    if (system_) {
        system_->Remove(*this);
        system_ = nullptr;
    }
}

void Animator::OnDestroy() {
    OnDisable();
}

// --- Parameters -----------------------------------------------------------------------------

int Animator::ParameterIndex(int hash) const {
    // -1 covers both a missing controller and an unknown hash, so a caller that has checked for a
    // negative index may use controller_ and parameters_ directly.
    return controller_ ? controller_->FindParameter(hash) : -1;
}

bool Animator::HasParameter(int hash) const {
    return ParameterIndex(hash) >= 0;
}

// Sets the value at once. An unknown hash or a parameter of another type is ignored without a
// message.
void Animator::SetFloat(int hash, float value) {
    const int i = ParameterIndex(hash);
    if (i < 0 || controller_->Parameters()[i].type != AnimatorControllerParameterType::Float)
        return;
    if (RefuseNonFinite(i, value))
        return;
    parameters_[i].f = value;
    // A direct set ends any damping in progress, so the next damped call starts without leftover
    // speed.
    parameters_[i].velocity = 0.0f;
}

// Returns true when the value must not be stored. Only the first refusal for a parameter is
// logged, so a bad value sent each frame does not flood the log; the mark lasts until ResetRuntime
// rebuilds the parameters.
bool Animator::RefuseNonFinite(int index, float value) {
    if (std::isfinite(value))
        return false;
    ParameterValue& p = parameters_[static_cast<std::size_t>(index)];
    if (!p.refusedNonFinite) {
        p.refusedNonFinite = true;
        DebugLog::Error("Animator on \"" + GetSceneObject().Path() + "\": parameter \"" +
                        controller_->Parameters()[static_cast<std::size_t>(index)].name +
                        "\" was given a non-finite value; it keeps its last value");
    }
    return true;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloat(StringToHash(name), value);
}

// Moves the parameter part of the way towards the value on each call, so it must be called
// repeatedly to arrive. The speed is kept in the parameter between calls.
void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    const int i = ParameterIndex(hash);
    if (i < 0 || controller_->Parameters()[i].type != AnimatorControllerParameterType::Float)
        return;
    if (RefuseNonFinite(i, value))
        return;
    ParameterValue& p = parameters_[i];
    // Written as a negated comparison so that a NaN damp time also jumps straight to the value
    // instead of reaching SmoothDamp.
    if (!(dampTime > 0.0f)) {
        p.f = value;
        p.velocity = 0.0f;
        return;
    }
    // No time has passed, or the delta is NaN: the value and its speed are left as they were.
    if (!(deltaTime > 0.0f))
        return;
    p.f = Mathf::SmoothDamp(p.f, value, p.velocity, dampTime, Mathf::Infinity, deltaTime);
    if (!std::isfinite(p.f) || !std::isfinite(p.velocity)) {
        p.f = value;  // a value past float range overflows the spring: jump there instead
        p.velocity = 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
}

// Reads any parameter type as a float: integers are converted and bools and triggers give 1 or 0.
// An unknown hash gives 0.
float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash);
    return i >= 0 ? ParameterAsFloat(i) : 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    return GetFloat(StringToHash(name));
}

void Animator::SetInteger(int hash, int value) {
    const int i = ParameterIndex(hash);
    if (i < 0 || controller_->Parameters()[i].type != AnimatorControllerParameterType::Int)
        return;
    parameters_[i].i = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    SetInteger(StringToHash(name), value);
}

int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash);
    if (i < 0)
        return 0;
    // Integers are read directly because a float holds whole numbers exactly only up to 2^24:
    // 16777217 would come back as 16777216. Other types are converted, and floats lose their
    // fraction.
    return controller_->Parameters()[i].type == AnimatorControllerParameterType::Int
               ? parameters_[i].i
               : static_cast<int>(ParameterAsFloat(i));
}

int Animator::GetInteger(std::string_view name) const {
    return GetInteger(StringToHash(name));
}

void Animator::SetBool(int hash, bool value) {
    const int i = ParameterIndex(hash);
    if (i < 0)
        return;
    // Triggers are stored in the same bool field, so SetTrigger and ResetTrigger go through here.
    // As a result they also work on a plain Bool parameter, which then is not reset by a
    // transition.
    const auto type = controller_->Parameters()[i].type;
    if (type == AnimatorControllerParameterType::Bool ||
        type == AnimatorControllerParameterType::Trigger)
        parameters_[i].b = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBool(StringToHash(name), value);
}

bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash);
    // Numeric parameters count as true when they are not 0.
    return i >= 0 && ParameterAsFloat(i) != 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    return GetBool(StringToHash(name));
}

void Animator::SetTrigger(int hash) {
    SetBool(hash, true);
}

void Animator::SetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name));
}

void Animator::ResetTrigger(int hash) {
    SetBool(hash, false);
}

void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(StringToHash(name));
}

// Gives conditions, blend trees and getters one common form for the four types. The index must
// already be checked, as it is used on both lists without a test.
float Animator::ParameterAsFloat(int index) const {
    const ParameterValue& v = parameters_[index];
    switch (controller_->Parameters()[index].type) {
        case AnimatorControllerParameterType::Float:
            return v.f;
        case AnimatorControllerParameterType::Int:
            return static_cast<float>(v.i);
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger:
            return v.b ? 1.0f : 0.0f;
    }
    return 0.0f;
}

// A condition on an unknown parameter fails in every mode, even IfNot and NotEqual, so it blocks
// its transition instead of letting it through.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const int i = ParameterIndex(c.parameterHash);
    if (i < 0)
        return false;
    const float v = ParameterAsFloat(i);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v != 0.0f;
        case AnimatorConditionMode::IfNot:
            return v == 0.0f;
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            return v == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// Called only for the transition that fires, so a trigger stays set across frames until some
// transition uses it or it is reset. Bool parameters keep their value.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions) {
        const int i = ParameterIndex(c.parameterHash);
        if (i >= 0 && controller_->Parameters()[i].type == AnimatorControllerParameterType::Trigger)
            parameters_[i].b = false;
    }
}

// --- States ---------------------------------------------------------------------------------

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_)
        return -1;
    const auto& layers = controller_->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName)
            return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer always plays at full weight.
    if (layer > 0 && layer < LayerCount())
        layers_[layer].weight = Mathf::Clamp01(weight);
}

// Works out blend tree weights in a local array, so it can be const and be called at any time,
// outside the cache that LayerTreeWeights keeps for the layer being evaluated.
float Animator::StateLength(const AnimatorState& state) const {
    if (!state.UsesBlendTree())
        return state.Length(nullptr);
    std::array<float, BlendTree::MAX_CHILDREN> weights{};
    const BlendTree& tree = state.tree;
    const float x = GetFloat(tree.parameterHash);
    const float y =
        tree.type == BlendTreeType::FreeformCartesian2D ? GetFloat(tree.parameterYHash) : 0.0f;
    tree.ComputeWeights(x, y, weights.data());
    return state.Length(weights.data());
}

// Returns a blend tree's weights, computing them once per layer evaluation, so that advancing time
// and sampling the pose use the same numbers. Entries are keyed by the state's address and become
// stale when parameters change, which is why AdvanceLayer empties the cache first.
const float* Animator::LayerTreeWeights(const AnimatorState& state) {
    for (int i = 0; i < treeWeightsCount_; ++i) {
        if (treeWeights_[i].state == &state)
            return treeWeights_[i].weights.data();
    }
    int slot = treeWeightsCount_;
    if (slot < static_cast<int>(treeWeights_.size())) {
        ++treeWeightsCount_;
    } else {
        // With every slot in use, the slots are overwritten in turn. A pointer returned earlier
        // may then show another state's weights, so finish with one state before asking for the
        // next.
        slot = treeWeightsNext_;
        treeWeightsNext_ = (treeWeightsNext_ + 1) % static_cast<int>(treeWeights_.size());
    }
    TreeWeights& entry = treeWeights_[slot];
    entry.state = &state;
    const BlendTree& tree = state.tree;
    const float x = GetFloat(tree.parameterHash);
    const float y =
        tree.type == BlendTreeType::FreeformCartesian2D ? GetFloat(tree.parameterYHash) : 0.0f;
    tree.ComputeWeights(x, y, entry.weights.data());
    return entry.weights.data();
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlayback& playback) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= LayerCount() || playback.state < 0)
        return info;
    const AnimatorState& s = controller_->Layers()[layer].states[playback.state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    // Not wrapped: 2.25 means a quarter of the way through the third cycle of a looping state.
    info.normalizedTime = playback.normalizedTime;
    // The length comes from the current parameter values and does not include the state's speed,
    // which is reported separately.
    info.length = StateLength(s);
    info.speed = s.speed;
    info.loop = s.IsLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return InfoOf(layer, layers_[layer].current);
}

// Outside a transition the next state is negative, and InfoOf then returns a default info.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return InfoOf(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].next.state >= 0;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    // The method returns a reference, so the empty result must outlive the call.
    static const std::string none;
    if (!controller_ || layer < 0 || layer >= LayerCount() || layers_[layer].current.state < 0)
        return none;
    return controller_->Layers()[layer].states[layers_[layer].current.state].name;
}

// Used when a caller passes a negative layer: the first layer holding the state wins, even if
// later layers have one with the same hash.
int Animator::FindLayerOf(int stateHash) const {
    if (!controller_)
        return -1;
    const auto& layers = controller_->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].FindState(stateHash) >= 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= LayerCount())
        return false;
    return controller_->Layers()[layer].FindState(stateHash) >= 0;
}

// Only queues the fade; AdvanceLayer starts it during the next Update. Each layer has one slot, so
// a later request before then replaces this one. The offset stays in seconds for now, because
// turning it into a fraction needs the state's length, which can depend on parameters at that
// moment.
void Animator::CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    const int l = layer < 0 ? FindLayerOf(stateHash) : layer;
    const int state = (controller_ && l >= 0 && l < LayerCount())
                          ? controller_->Layers()[l].FindState(stateHash)
                          : -1;
    if (state < 0) {
        DebugLog::Warning("Animator on '" + GetSceneObject().Name() + "': no state with hash " +
                          std::to_string(stateHash) + " on layer " + std::to_string(layer) +
                          "; cross-fade ignored");
        return;
    }
    LayerRuntime& r = layers_[l];
    r.pendingState = state;
    // Negative and NaN durations become 0, which StartTransition treats as an immediate cut.
    r.pendingDuration = fixedDuration > 0.0f ? fixedDuration : 0.0f;
    r.pendingOffset = fixedTimeOffset;
    r.pendingNormalized = false;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    CrossFadeInFixedTime(StringToHash(stateName), fixedDuration, layer, fixedTimeOffset);
}

// Uses the same slot as a cross-fade, with zero duration, so it replaces a fade queued earlier in
// the frame. The start time is already normalised and needs no conversion.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int l = layer < 0 ? FindLayerOf(stateHash) : layer;
    const int state = (controller_ && l >= 0 && l < LayerCount())
                          ? controller_->Layers()[l].FindState(stateHash)
                          : -1;
    if (state < 0) {
        DebugLog::Warning("Animator on '" + GetSceneObject().Name() + "': no state with hash " +
                          std::to_string(stateHash) + "; play ignored");
        return;
    }
    LayerRuntime& r = layers_[l];
    r.pendingState = state;
    r.pendingDuration = 0.0f;
    r.pendingOffset = normalizedTime;
    r.pendingNormalized = true;
}

void Animator::StartTransition(LayerRuntime& r, int state, float duration, float offset) {
    // With no duration, or no state to fade from, the layer switches at once and any running fade
    // is dropped.
    if (duration <= 0.0f || r.current.state < 0) {
        // Both time readings start at the offset, so the jump itself counts as no played time and
        // yields no root motion.
        r.current = {state, offset, offset};
        r.next = {};
        r.transitionElapsed = 0.0f;
        r.transitionDuration = 0.0f;
        return;
    }
    // A layer blends two states at most, so interrupting a fade must give one of them up. In a 0.4
    // s fade, an interruption at 0.25 s keeps the state being faded in as the source; at 0.1 s the
    // original source stays.
    if (r.next.state >= 0 && r.transitionDuration > 0.0f &&
        r.transitionElapsed >= 0.5f * r.transitionDuration) {
        // Interrupted past its middle: the state faded towards becomes the source.
        r.current = r.next;
    }
    r.next = {state, offset, offset};
    r.transitionElapsed = 0.0f;
    r.transitionDuration = duration;
}

// --- Evaluation -----------------------------------------------------------------------------

void Animator::AdvanceLayer(int layerIndex, float dt) {
    LayerRuntime& r = layers_[layerIndex];
    const AnimatorControllerLayer& layer = controller_->Layers()[layerIndex];
    // Weights cached for another layer or an earlier frame may come from old parameter values.
    // CombineLayer relies on this reset, so it must run after AdvanceLayer for the same layer.
    treeWeightsCount_ = 0;
    treeWeightsNext_ = 0;
    if (r.current.state < 0)
        return;

    // A queued request goes first and may interrupt a running fade. The controller's own
    // transitions are tested only when nothing is queued and no fade is running.
    if (r.pendingState >= 0) {
        float offset = r.pendingOffset;
        if (!r.pendingNormalized) {
            const float length = StateLength(layer.states[r.pendingState]);
            // Seconds become a fraction of the state: 0.3 s into a 1.2 s state is 0.25. A state
            // without length starts at 0.
            offset = length > 0.0f ? offset / length : 0.0f;
        }
        StartTransition(r, r.pendingState, r.pendingDuration, offset);
        r.pendingState = -1;
    } else if (r.next.state < 0) {
        const AnimatorStateTransition* fire = nullptr;
        // Any-state transitions are tested before the state's own, and in both lists the first
        // match wins, so list order is priority.
        for (const auto& t : layer.anyStateTransitions) {
            // Without this check, a condition that stays true would restart the current state
            // again and again.
            if (t.destinationState == r.current.state && !t.canTransitionToSelf)
                continue;
            bool ok = true;
            for (const auto& c : t.conditions)
                ok = ok && ConditionHolds(c);
            if (ok) {
                fire = &t;
                break;
            }
        }
        if (!fire) {
            const AnimatorState& s = layer.states[r.current.state];
            const bool loop = s.IsLooping();
            for (const auto& t : s.transitions) {
                // Time is advanced further down, so these readings span the previous step, and an
                // exit point takes effect one step after it is crossed. On a looping state,
                // conditions that become true after that step wait for the next cycle.
                if (t.hasExitTime && !ReachedExitTime(t, loop, r.current.previousNormalizedTime,
                                                      r.current.normalizedTime))
                    continue;
                // With no conditions ok stays true, so an exit time alone is enough to fire.
                bool ok = true;
                for (const auto& c : t.conditions)
                    ok = ok && ConditionHolds(c);
                if (ok) {
                    fire = &t;
                    break;
                }
            }
        }
        // A transition to a state outside the list is dropped before its triggers are consumed.
        if (fire && fire->destinationState >= 0 &&
            fire->destinationState < static_cast<int>(layer.states.size())) {
            ConsumeTriggers(*fire);
            StartTransition(r, fire->destinationState, fire->duration, fire->offset);
        }
    }

    auto advance = [&](StatePlayback& p) {
        const AnimatorState& s = layer.states[p.state];
        // A blend tree's length follows its current weights, so the pace can change from frame to
        // frame as parameters move.
        const float length = s.UsesBlendTree() ? s.Length(LayerTreeWeights(s)) : s.Length(nullptr);
        // Negative speeds count as 0, so states do not play backwards.
        const float rate = Mathf::Max(s.speed, 0.0f);
        p.previousNormalizedTime = p.normalizedTime;
        // For example, 0.1 s at speed 1.5 in a 1.2 s state adds 0.125. A state with no length does
        // not move, which avoids a division by zero.
        p.normalizedTime += length > 0.0f ? dt * rate / length : 0.0f;
    };
    // A state started above is advanced in the same step, so its first visible frame is already dt
    // past its offset.
    advance(r.current);
    if (r.next.state >= 0) {
        advance(r.next);
        r.transitionElapsed += dt;
        // A few microseconds of slack: frame deltas summed in floats must not cost a frame.
        if (r.transitionElapsed >= r.transitionDuration - 1e-5f) {
            // The incoming state takes over with both time readings intact, so its motion and this
            // frame's root motion continue without a jump. CombineLayer then samples it alone at
            // full weight.
            r.current = r.next;
            r.next = {};
            r.transitionElapsed = 0.0f;
            r.transitionDuration = 0.0f;
        }
    }
}

// Adds one state's clips to the pose sums instead of replacing them, so CombineLayer can call it
// for both sides of a fade. The weight of each bone is summed as well, because a clip may lack a
// track for it.
void Animator::SampleState(const AnimatorState& state, const StatePlayback& playback, float weight,
                           Pose& out) {
    if (weight <= 0.0f)
        return;
    const int n = state.UsesBlendTree() ? static_cast<int>(state.tree.children.size()) : 1;
    const float* childWeights = childWeights_.data();
    if (state.UsesBlendTree()) {
        childWeights = LayerTreeWeights(state);
    } else {
        childWeights_[0] = 1.0f;
    }
    for (int c = 0; c < n; ++c) {
        // A child with weight 0.5 in a state faded to 0.4 contributes 0.2.
        const float w = childWeights[c] * weight;
        const AnimationClip* clip =
            state.UsesBlendTree() ? state.tree.children[c].clip.get() : state.clip.get();
        // A missing clip leaves its share out of the weights, and on the base layer the rest pose
        // fills that gap.
        if (w <= 0.0f || clip == nullptr)
            continue;
        const float timeScale = state.UsesBlendTree() ? state.tree.children[c].timeScale : 1.0f;
        const float t = ClipTime(*clip, playback.normalizedTime, timeScale);
        // Baked clips key every bone at the same times: one search places t for all of them.
        const bool shared = clip->SharesKeyTimes();
        const AnimationClip::KeyPosition at =
            shared ? clip->LocateSharedKeys(t) : AnimationClip::KeyPosition{};
        for (int k = 0; k < boundCount_; ++k) {
            const int b = boundBones_[k];
            const auto bone = static_cast<B>(b);
            if (!clip->HasRotationTrack(bone))
                continue;
            // The hips need the version without root motion, and their keys are not covered by the
            // shared key times, so they are sampled apart from the other bones.
            const Quaternion q = bone == B::Hips ? clip->SampleHipsRotationInPlace(t)
                                 : shared        ? clip->SampleRotationAt(bone, at)
                                                 : clip->SampleRotation(bone, t);
            // Tracks are relative to the rest pose, so the rest rotation is applied on the left of
            // the sample before summing.
            Accumulate(out.rotations[b], skeleton_.RestLocalRotation(bone) * q, w);
            out.weights[b] += w;
        }
        if (clip->HasHipsPositionTrack()) {
            out.hipsPosition += clip->SampleHipsPositionInPlace(t) * w;
            out.hipsWeight += w;
        }
        // Root motion: the clip's steady root rate over the clip time played this evaluation.
        const float played =
            PlayedNormalized(clip->IsLooping(), playback.previousNormalizedTime * timeScale,
                             playback.normalizedTime * timeScale) *
            clip->Length();
        // Rate times seconds played times weight: at 2 m/s, 0.05 s played with weight 0.5 adds
        // 0.05 m.
        out.rootMove += clip->RootVelocity() * (played * w);
        out.rootYaw += clip->RootYawRate() * played * w;
    }
}

// Samples one layer and merges it into finalPose_. Layer 0 overwrites the listed bones, and later
// layers blend over what is already there, so the layers must be combined in ascending order.
void Animator::CombineLayer(int layerIndex) {
    const LayerRuntime& r = layers_[layerIndex];
    const AnimatorControllerLayer& layer = controller_->Layers()[layerIndex];
    if (r.current.state < 0)
        return;
    // layerPose_ is scratch space shared by all layers, so the previous layer's sums must go
    // first.
    layerPose_.Clear(boundBones_.data(), boundCount_);
    float blend = 0.0f;
    if (r.next.state >= 0 && r.transitionDuration > 0.0f)
        blend = Mathf::Clamp01(r.transitionElapsed / r.transitionDuration);
    // The two sides of a fade get weights that add up to 1; without a fade, blend is 0 and the
    // current state has full weight.
    SampleState(layer.states[r.current.state], r.current, 1.0f - blend, layerPose_);
    if (r.next.state >= 0)
        SampleState(layer.states[r.next.state], r.next, blend, layerPose_);

    if (layerIndex == 0) {
        // The base layer decides every bone: what no clip animates stays at the rest pose.
        for (int k = 0; k < boundCount_; ++k) {
            const int b = boundBones_[k];
            const auto bone = static_cast<B>(b);
            // A bone with weight 0.6 gets 0.4 of its rest rotation.
            if (layerPose_.weights[b] < 1.0f)
                Accumulate(layerPose_.rotations[b], skeleton_.RestLocalRotation(bone),
                           1.0f - layerPose_.weights[b]);
            // A weighted sum of quaternions is not of unit length, so it must be normalised before
            // it is a rotation.
            finalPose_.rotations[b] = layerPose_.rotations[b].Normalized();
            finalPose_.weights[b] = 1.0f;
        }
        const Vector3 rest = skeleton_.RestLocalPosition(B::Hips);
        // Below a weight of 1 the rest position fills the gap: at 0.75 the sum is kept and 0.25 of
        // rest is added. Above 1 the sum is divided by its weight, which gives the average.
        finalPose_.hipsPosition =
            layerPose_.hipsWeight > 0.0f
                ? layerPose_.hipsPosition / Mathf::Max(layerPose_.hipsWeight, 1.0f) +
                      rest * Mathf::Max(0.0f, 1.0f - layerPose_.hipsWeight)
                : rest;
        finalPose_.hipsWeight = 1.0f;
        // Root motion is taken from the base layer only; what other layers add to layerPose_ is
        // not used.
        finalPose_.rootMove = layerPose_.rootMove;
        finalPose_.rootYaw = layerPose_.rootYaw;
        return;
    }
    const float layerWeight = r.weight;
    if (layerWeight <= 0.0f)
        return;
    for (int k = 0; k < boundCount_; ++k) {
        const int b = boundBones_[k];
        // A mask of 0 stands for all bones, not none; otherwise bit b must be set.
        if (layer.boneMask != 0 && (layer.boneMask & (1u << b)) == 0)
            continue;
        const float w = layerPose_.weights[b];
        // No clip in this layer moves the bone, so the result of the lower layers stays.
        if (w <= 0.0f)
            continue;
        // A layer weight of 0.5 on a bone with weight 0.8 moves it 0.4 of the way to this layer's
        // rotation.
        finalPose_.rotations[b] =
            Quaternion::Slerp(finalPose_.rotations[b], layerPose_.rotations[b].Normalized(),
                              layerWeight * Mathf::Min(w, 1.0f));
    }
    // Bit 0 of the mask is the hips' bit.
    const bool hipsInMask = layer.boneMask == 0 || (layer.boneMask & 1u) != 0;
    if (hipsInMask && layerPose_.hipsWeight > 0.0f) {
        // Dividing by the weight gives the average position; the weight then acts as blend
        // strength, so partial cover leaves more of the lower layers.
        const Vector3 p = layerPose_.hipsPosition / layerPose_.hipsWeight;
        finalPose_.hipsPosition = Vector3::Lerp(
            finalPose_.hipsPosition, p, layerWeight * Mathf::Min(layerPose_.hipsWeight, 1.0f));
    }
}

// Collects this frame's bones and their transforms so that sampling, combining and writing walk
// one short list. The transform pointers are kept without ownership and must not be used after the
// hierarchy may have changed.
void Animator::ListBoundBones() {
    boundCount_ = 0;
    // Only bones given a transform can have one (a skeleton without bones asks nothing).
    for (std::uint32_t mapped = skeleton_.MappedBones(); mapped != 0; mapped &= mapped - 1) {
        // Picks the lowest set bit, and the loop step clears it: a mask of binary 1010 gives bones
        // 1 and 3.
        const int b = std::countr_zero(mapped);
        Transform* t = skeleton_.GetBone(static_cast<B>(b));
        if (!t)
            continue;
        boundBones_[boundCount_] = static_cast<std::uint8_t>(b);
        boundTransforms_[boundCount_] = t;
        ++boundCount_;
    }
}

void Animator::WritePose() {
    for (int k = 0; k < boundCount_; ++k) {
        const int b = boundBones_[k];
        const auto bone = static_cast<B>(b);
        Transform* t = boundTransforms_[k];
        t->SetLocalRotation(finalPose_.rotations[b]);
        // Bones other than the hips are put back at their rest position each frame, so a position
        // set from elsewhere does not last past the next Update.
        t->SetLocalPosition(bone == B::Hips ? finalPose_.hipsPosition
                                            : skeleton_.RestLocalPosition(bone));
    }
}

// Sets the end position and rotation that Update worked out, not a further step, so calling it
// twice in a frame moves the object once.
void Animator::ApplyRootMotion() {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(rootPosition_, rootRotation_);
}

void Animator::Update(float deltaTime) {
    // Cleared before the early return below, so a frame without playback reports no movement
    // instead of the last one.
    deltaPosition_ = Vector3::zero;
    deltaRotation_ = Quaternion::identity;
    Transform& self = GetTransform();
    rootPosition_ = self.Position();
    rootRotation_ = self.Rotation();
    if (!Enabled() || !controller_ || layers_.empty())
        return;
    // Negative frame times or speeds stop playback instead of reversing it.
    const float dt = Mathf::Max(deltaTime, 0.0f) * Mathf::Max(speed, 0.0f);

    // Nothing between here and WritePose runs code of others, so the list holds till then.
    ListBoundBones();
    finalPose_.Clear(boundBones_.data(), boundCount_);
    for (int l = 0; l < LayerCount(); ++l) {
        AdvanceLayer(l, dt);
        CombineLayer(l);
    }
    WritePose();

    // The clips' travel is in the object's frame, so it is turned by the rotation held at the
    // start of the frame, before this frame's yaw.
    deltaPosition_ = rootRotation_ * finalPose_.rootMove;
    // No turn (clips without yaw): AngleAxis gives identity's bits for +0 degrees; a -0 or
    // any other yaw takes the sine and cosine.
    deltaRotation_ = std::bit_cast<std::uint32_t>(finalPose_.rootYaw) == 0u
                         ? Quaternion::identity
                         : Quaternion::AngleAxis(finalPose_.rootYaw, Vector3::up);
    rootPosition_ = rootPosition_ + deltaPosition_;
    // The yaw multiplies from the left, so it turns about the up axis outside the object's own
    // tilt. Normalising keeps rounding errors from building up over many frames.
    rootRotation_ = (deltaRotation_ * rootRotation_).Normalized();

    SceneObject& object = GetSceneObject();
    // When a component has this hook, it takes over root motion: applyRootMotion is not consulted,
    // and the object moves only if a hook moves it.
    if (object.CombinedHooks() & HOOK_AFTER_ANIMATION) {
        DispatchHook(object, HOOK_AFTER_ANIMATION, true, [](Component& c) {
            c.OnAfterAnimation();
            return true;
        });
    } else if (applyRootMotion) {
        ApplyRootMotion();
    }

    const auto& layers = controller_->Layers();
    // IK comes after the object has moved, because it solves from the bones' current positions,
    // and moving the object later would carry the limbs off their goals.
    for (int l = 0; l < LayerCount(); ++l) {
        if (layers[l].iKPass)
            RunIKPass(l);
    }
}

// --- IK -------------------------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[static_cast<int>(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[static_cast<int>(goal)].rotation = rotation.Normalized();
}

// A goal has no effect until one of its weights is above 0. RunIKPass clears the weights after
// solving, so they must be set again for each pass.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].rotationWeight = Mathf::Clamp01(weight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].position;
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].rotationWeight;
}

// The direction is in the object's frame, so the bend turns with the character.
void Animator::SetIKHintDirection(AvatarIKGoal goal, const Vector3& localDirection) {
    goals_[static_cast<int>(goal)].hint = localDirection.Normalized();
}

void Animator::SetLookAtPosition(const Vector3& position) {
    lookAt_.position = position;
}

// All weights are held to 0..1; SolveLookAt needs this for clampWeight, so that its cone stays
// between 0 and 180 degrees.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

// Lets components set goals for this layer and then solves them at once. With several IK layers,
// each pass starts from the bones as the previous pass left them.
void Animator::RunIKPass(int layerIndex) {
    DispatchHook(GetSceneObject(), HOOK_IK_PASS, true, [layerIndex](Component& c) {
        c.OnIKPass(layerIndex);
        return true;
    });
    SolveIK();
    // Goals hold for one pass: a goal nobody sets again falls back to the animated limb.
    for (auto& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
    lookAt_.weight = 0.0f;
}

void Animator::SolveIK() {
    // The look-at turns the spine and chest, which carry the arms, so it must come before the
    // limbs are placed on their goals.
    SolveLookAt();
    for (int g = 0; g < AVATAR_IK_GOAL_COUNT; ++g)
        SolveLimb(static_cast<AvatarIKGoal>(g));
}

// Moves one limb towards its goal. A limb with any of its three bones unbound is left as animated.
void Animator::SolveLimb(AvatarIKGoal goal) {
    const IKGoalState& g = goals_[static_cast<int>(goal)];
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f)
        return;
    const LimbBones& limb = LIMBS[static_cast<int>(goal)];
    Transform* upper = skeleton_.GetBone(limb.upper);
    Transform* lower = skeleton_.GetBone(limb.lower);
    Transform* end = skeleton_.GetBone(limb.end);
    if (!upper || !lower || !end)
        return;
    // Position comes first: bending the upper and lower bones also turns the end bone, so its own
    // rotation has to be set last.
    if (g.positionWeight > 0.0f) {
        const Vector3 hint = GetTransform().Rotation() * g.hint;
        TwoBoneIK::Solve(*upper, *lower, *end, g.position, hint, g.positionWeight);
    }
    if (g.rotationWeight > 0.0f)
        end->SetRotation(Quaternion::Slerp(end->Rotation(), g.rotation, g.rotationWeight));
}

// Turns the spine, chest, neck and head so that the head's forward direction moves towards the
// target. It works on the pose already written to the transforms.
void Animator::SolveLookAt() {
    if (lookAt_.weight <= 0.0f)
        return;
    Transform* head = skeleton_.GetBone(B::Head);
    if (!head)
        return;
    const Vector3 animatedForward = head->Forward();
    Vector3 toTarget = (lookAt_.position - head->Position()).Normalized();
    // A target at the head's own position gives no direction to turn to.
    if (toTarget == Vector3::zero)
        return;
    // Clamp to a cone around the animated direction, then scale by the overall weight.
    const float maxAngle = 180.0f * (1.0f - lookAt_.clampWeight);
    const float angle = Vector3::Angle(animatedForward, toTarget);
    const Quaternion full = Quaternion::FromToRotation(animatedForward, toTarget);
    float fraction = lookAt_.weight;
    // With clampWeight 0.5 the cone is 90 degrees. A target at 120 degrees then scales the
    // fraction by 0.75, and at full weight the head turns 90 degrees.
    if (angle > maxAngle && angle > 0.0f)
        fraction *= maxAngle / angle;
    const Vector3 desired =
        Quaternion::SlerpUnclamped(Quaternion::identity, full, fraction) * animatedForward;
    // Each bone takes its share of what is left, so the head ends on the desired direction when
    // the head weight is 1.
    struct Share {
        B bone;
        float share;
    };
    // Shares apply to the turn still left, not to the whole. For 90 degrees with full weights, the
    // spine takes 22.5, the chest a third of 67.5, the neck half of 45 and the head the last 22.5,
    // so each turns equally.
    const Share shares[] = {
        {B::Spine, 0.25f * lookAt_.bodyWeight},
        {B::Chest, 0.3333333f * lookAt_.bodyWeight},
        {B::Neck, 0.5f * lookAt_.headWeight},
        {B::Head, 1.0f * lookAt_.headWeight},
    };
    for (const Share& s : shares) {
        Transform* bone = skeleton_.GetBone(s.bone);
        if (!bone || s.share <= 0.0f)
            continue;
        // Measured again for each bone, since turning the one before has moved the head. A skipped
        // bone's share therefore stays in the remainder for the bones after it.
        const Quaternion remaining = Quaternion::FromToRotation(head->Forward(), desired);
        const Quaternion part = Quaternion::Slerp(Quaternion::identity, remaining, s.share);
        bone->SetRotation(part * bone->Rotation());
    }
}

// Lists what scene files and tools can set, read and call on an animator by name. Methods take
// parameter and state names as strings, which are hashed on each call.
void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Setting("applyRootMotion", &Animator::applyRootMotion);
    type.Setting("speed", &Animator::speed);
    // The controller is set through SetController, not by writing the field, because the runtime
    // lists must be rebuilt with it.
    type.Setting(
        "controller", [](const Animator& a) { return a.GetController(); },
        [](Animator& a, std::shared_ptr<const AnimatorController> c) {
            a.SetController(std::move(c));
        });
    // What the animator computes, for probes and the inspector.
    type.State("currentState", [](const Animator& a) { return a.GetCurrentStateName(0); });
    // The state readings cover layer 0 only.
    type.State("normalizedTime",
               [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).normalizedTime; });
    type.State("isInTransition", [](const Animator& a) { return a.IsInTransition(0); });
    type.State("deltaPosition", [](const Animator& a) { return a.deltaPosition(); });
    type.State("deltaRotation", [](const Animator& a) { return a.deltaRotation(); });
    type.Method("SetFloat",
                [](Animator& a, std::string name, float value) { a.SetFloat(name, value); });
    type.Method("SetInteger",
                [](Animator& a, std::string name, int value) { a.SetInteger(name, value); });
    type.Method("SetBool",
                [](Animator& a, std::string name, bool value) { a.SetBool(name, value); });
    type.Method("SetTrigger", [](Animator& a, std::string name) { a.SetTrigger(name); });
    type.Method("ResetTrigger", [](Animator& a, std::string name) { a.ResetTrigger(name); });
    type.Method("GetFloat", [](Animator& a, std::string name) { return a.GetFloat(name); });
    type.Method("GetInteger", [](Animator& a, std::string name) { return a.GetInteger(name); });
    type.Method("GetBool", [](Animator& a, std::string name) { return a.GetBool(name); });
    type.Method("CrossFadeInFixedTime", [](Animator& a, std::string state, float seconds) {
        a.CrossFadeInFixedTime(state, seconds);
    });
    type.Method("Play",
                [](Animator& a, std::string state) { a.Play(Animator::StringToHash(state)); });
    type.Method("IsInTransition", [](Animator& a, int layer) { return a.IsInTransition(layer); });
    type.Method("GetBonePosition", [](Animator& a, HumanBodyBones bone) {
        Transform* t = a.GetBoneTransform(bone);
        // An unbound bone gives the zero vector, which a caller cannot tell from a bone that is at
        // the origin.
        return t ? t->Position() : Vector3::zero;
    });
}

}  // namespace engine
