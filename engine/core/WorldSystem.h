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
    // A physics step begins: called before the components' OnPhysicsStep hooks of that step.
    virtual void BeginPhysicsStep() {}
    // Simulate one step of `dt` seconds and deliver its contacts.
    virtual void PhysicsStep(float dt) { (void)dt; }
    // The step is over: every system has simulated it and delivered its contacts, so transforms
    // hold the step's final poses.
    virtual void EndPhysicsStep() {}
    // Evaluate animators, call the after-animation and IK hooks, write poses.
    virtual void AnimationPass() {}
    virtual void Render() {}
    virtual void BeginGUI() {}
    virtual void EndGUI() {}
    // After the end-of-frame routines and destroys.
    virtual void EndFrame() {}
    // A scene finished loading and its objects are active.
    virtual void SceneLoaded(Scene& scene) { (void)scene; }
    // Reserve what steady frames will use (buffers that grow with the scene), sized from what
    // exists now; changes no state a frame reads. See World::WarmUp.
    virtual void WarmUp() {}
};

}  // namespace engine
