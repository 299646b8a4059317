#pragma once

namespace engine {

class Scene;

// An engine module that plugs into the frame loop (input, physics, animation, render, GUI). The
// World calls these at their points of the frame, in the order the systems were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Poll input and dispatch UI pointer events.
    virtual void BeginFrame() {}
    // Simulate one step of `dt` seconds and deliver its contacts.
    virtual void PhysicsStep(float dt) { (void)dt; }
    // Evaluate animators, call the after-animation and IK hooks, write poses.
    virtual void AnimationPass() {}
    virtual void Render() {}
    virtual void BeginGUI() {}
    virtual void EndGUI() {}
    // After the end-of-frame routines and destroys.
    virtual void EndFrame() {}
    // A scene finished loading and its objects are active.
    virtual void SceneLoaded(Scene& scene) { (void)scene; }
};

}  // namespace engine
