#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared by an object and every Ref to it. The object clears `target` when it is destroyed, so
// that references read as null afterwards instead of dangling.
struct LifeToken {
    Object* target = nullptr;
};

// Base of everything that lives in a scene and can be referred to weakly: scene objects and
// components. Not copyable: identity matters.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    std::uint64_t InstanceId() const { return instanceId_; }
    // True once Destroy has been asked for (the object lives on until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    friend class World;
    friend class SceneObject;
    void MarkDestroyRequested() { destroyRequested_ = true; }
    // Called once, right before deletion: from here on every Ref reads null.
    void Expire() { token_->target = nullptr; }

private:
    std::uint64_t instanceId_;
    std::shared_ptr<LifeToken> token_;
    bool destroyRequested_ = false;
};

}  // namespace engine
