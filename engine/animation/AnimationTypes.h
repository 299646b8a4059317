#pragma once

namespace engine {

class TypeRegistry;

// Registers the animation module's types: the Animator component (root motion, speed, controller;
// parameter and cross-fade operations; read-only state for probes), the controller and clip asset
// kinds and the humanoid bone and IK goal enums.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
