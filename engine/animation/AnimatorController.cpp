/*
 * Builds up the parameters, layers and transitions of an animator controller and checks that they
 * refer to each other correctly. Parameters are identified by the hash of their name, while layers
 * and the destinations of transitions are plain indices. A layer and its states must therefore
 * exist before a transition between them can be added. Conditions and blend trees hold only
 * hashes, which nothing here resolves until Validate looks them up, so that check belongs after
 * the last addition.
 */
#include "engine/animation/AnimatorController.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/DebugLog.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Duplicates are found by hash, not by comparing names. A second add with the same hash logs a
// warning and returns the entry already there, which keeps its first type.
AnimatorControllerParameter& AnimatorController::AddParameter(
    std::string parameterName, AnimatorControllerParameterType type) {
    const int hash = Animator::StringToHash(parameterName);
    if (int existing = FindParameter(hash); existing >= 0) {
        DebugLog::Warning("Animator controller '" + name_ + "': parameter '" + parameterName +
                          "' added twice; the first one stays");
        return parameters_[existing];
    }
    AnimatorControllerParameter& p = parameters_.emplace_back();
    // The name is moved from only here, after the hash and the warning text have read it.
    p.name = std::move(parameterName);
    p.nameHash = hash;
    p.type = type;
    return p;
}

AnimatorControllerParameter& AnimatorController::AddFloat(std::string parameterName, float value) {
    auto& p = AddParameter(std::move(parameterName), AnimatorControllerParameterType::Float);
    p.defaultFloat = value;
    return p;
}

AnimatorControllerParameter& AnimatorController::AddInt(std::string parameterName, int value) {
    auto& p = AddParameter(std::move(parameterName), AnimatorControllerParameterType::Int);
    p.defaultInt = value;
    return p;
}

AnimatorControllerParameter& AnimatorController::AddBool(std::string parameterName, bool value) {
    auto& p = AddParameter(std::move(parameterName), AnimatorControllerParameterType::Bool);
    p.defaultBool = value;
    return p;
}

AnimatorControllerParameter& AnimatorController::AddTrigger(std::string parameterName) {
    return AddParameter(std::move(parameterName), AnimatorControllerParameterType::Trigger);
}

// Linear search that gives the index of the parameter, or -1 when none has the hash; callers test
// the sign.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

// Layers are numbered in the order they are added, from 0, and that number is what the transition
// calls take. Names are not checked for duplicates here.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
    AnimatorControllerLayer& l = layers_.emplace_back();
    l.name = std::move(layerName);
    return l;
}

// Both names are resolved to indices at once, so later reordering of the layer's states would
// redirect the transition. On a bad layer or unknown state it logs an error, adds nothing and
// returns null. The pointer leads into a vector: finish setting up the transition before adding
// another from the same state, since growth can move it.
AnimatorStateTransition* AnimatorController::AddTransition(int layer, std::string_view from,
                                                           std::string_view to, float duration) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        DebugLog::Error("Animator controller '" + name_ + "': no layer " + std::to_string(layer));
        return nullptr;
    }
    AnimatorControllerLayer& l = layers_[layer];
    const int a = l.FindStateByName(from);
    const int b = l.FindStateByName(to);
    if (a < 0 || b < 0) {
        DebugLog::Error("Animator controller '" + name_ + "', layer '" + l.name +
                        "': transition from '" + std::string(from) + "' to '" + std::string(to) +
                        "' names an unknown state");
        return nullptr;
    }
    AnimatorStateTransition& t = l.states[a].transitions.emplace_back();
    t.destinationState = b;
    t.duration = duration;
    return &t;
}

// Stored on the layer rather than on a source state, so only the destination is looked up. The
// returned pointer has the same limited life as that of AddTransition, here until the layer's next
// any-state transition.
AnimatorStateTransition* AnimatorController::AddAnyStateTransition(int layer, std::string_view to,
                                                                   float duration) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        DebugLog::Error("Animator controller '" + name_ + "': no layer " + std::to_string(layer));
        return nullptr;
    }
    AnimatorControllerLayer& l = layers_[layer];
    const int b = l.FindStateByName(to);
    if (b < 0) {
        DebugLog::Error("Animator controller '" + name_ + "', layer '" + l.name +
                        "': any-state transition to unknown state '" + std::string(to) + "'");
        return nullptr;
    }
    AnimatorStateTransition& t = l.anyStateTransitions.emplace_back();
    t.destinationState = b;
    t.duration = duration;
    return &t;
}

// Stores just the hash and does not look the parameter up, so a misspelt name passes unnoticed
// until Validate reports it.
AnimatorCondition AnimatorController::Condition(AnimatorConditionMode mode,
                                                std::string_view parameter, float threshold) {
    return {mode, Animator::StringToHash(parameter), threshold};
}

// Logs every fault it finds instead of stopping at the first, and returns true only when there
// were none. A controller without layers passes.
bool AnimatorController::Validate() const {
    bool ok = true;
    auto fault = [&](const std::string& where, const std::string& what) {
        DebugLog::Error("Animator controller '" + name_ + "', " + where + ": " + what);
        ok = false;
    };
    auto checkTransitions = [&](const AnimatorControllerLayer& l, const std::string& where,
                                const std::vector<AnimatorStateTransition>& list) {
        for (const auto& t : list) {
            // With 3 states the valid destinations are 0 to 2, so 3 and -1 are both faults. This
            // covers indices written directly into a transition, which skip the name lookup.
            if (t.destinationState < 0 || t.destinationState >= static_cast<int>(l.states.size()))
                fault(where, "transition to state index " + std::to_string(t.destinationState) +
                                 " which does not exist");
            for (const auto& c : t.conditions) {
                if (FindParameter(c.parameterHash) < 0)
                    fault(where,
                          "condition on unknown parameter hash " + std::to_string(c.parameterHash));
            }
        }
    };
    for (const auto& l : layers_) {
        const std::string layerWhere = "layer '" + l.name + "'";
        if (l.states.empty()) {
            fault(layerWhere, "has no states");
            // Without states no index could be valid, so going on would only add follow-up errors
            // for the same cause.
            continue;
        }
        if (l.defaultState < 0 || l.defaultState >= static_cast<int>(l.states.size()))
            fault(layerWhere,
                  "default state " + std::to_string(l.defaultState) + " does not exist");
        checkTransitions(l, layerWhere + ", any state", l.anyStateTransitions);
        for (const auto& s : l.states) {
            const std::string where = layerWhere + ", state '" + s.name + "'";
            checkTransitions(l, where, s.transitions);
            if (s.UsesBlendTree()) {
                if (FindParameter(s.tree.parameterHash) < 0)
                    fault(where, "blend parameter '" + s.tree.parameter + "' is not a parameter");
                // The second blend parameter is checked for this tree type alone; for other types
                // its hash may match nothing.
                if (s.tree.type == BlendTreeType::FreeformCartesian2D &&
                    FindParameter(s.tree.parameterYHash) < 0)
                    fault(where, "blend parameter '" + s.tree.parameterY + "' is not a parameter");
            }
        }
    }
    return ok;
}

}  // namespace engine
