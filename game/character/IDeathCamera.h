#pragma once

namespace engine {
class Component;
}

namespace Tarnwick::Runtime {

class IRagdoll;

// Declared for a camera that watches the body after death; nothing implements or calls it yet.
class IDeathCamera {
public:
    virtual ~IDeathCamera() = default;

    virtual void Initialize(engine::Component* mono, IRagdoll* ragdollCallbacks) = 0;
    virtual void StartProcessing() = 0;
    virtual void StopProcessing() = 0;
};

}  // namespace Tarnwick::Runtime
