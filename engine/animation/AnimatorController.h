#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"

namespace engine {

// The shared description an Animator plays: parameters and layers of state machines. Built once
// (in code or from data), then shared read-only by every animator that uses it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller");

    const std::string& Name() const { return name_; }

    AnimatorControllerParameter& AddParameter(std::string parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorControllerParameter& AddFloat(std::string parameterName, float value = 0.0f);
    AnimatorControllerParameter& AddInt(std::string parameterName, int value = 0);
    AnimatorControllerParameter& AddBool(std::string parameterName, bool value = false);
    AnimatorControllerParameter& AddTrigger(std::string parameterName);
    // Index of the parameter with that name hash, or -1.
    int FindParameter(int nameHash) const;
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }

    AnimatorControllerLayer& AddLayer(std::string layerName);
    std::vector<AnimatorControllerLayer>& Layers() { return layers_; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return layers_; }

    // Authoring helpers: resolve state names once and add a transition. Return null (and log)
    // when a name is unknown.
    AnimatorStateTransition* AddTransition(int layer, std::string_view from, std::string_view to,
                                           float duration);
    AnimatorStateTransition* AddAnyStateTransition(int layer, std::string_view to, float duration);
    static AnimatorCondition Condition(AnimatorConditionMode mode, std::string_view parameter,
                                       float threshold = 0.0f);

    // Checks every reference (transition destinations, condition and blend parameters, layer
    // default states) and logs each fault naming the controller, the layer, the state and the
    // value. Returns true when there is none.
    bool Validate() const;

private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
