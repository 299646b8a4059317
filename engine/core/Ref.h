#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component (or an interface it implements). Reads as null
// once the target is destroyed. Keep a Ref, never a raw pointer, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        if (target == nullptr) {
            token_.reset();
            ptr_ = nullptr;
            return;
        }
        const Object* object = dynamic_cast<const Object*>(target);
        token_ = object ? object->Token() : nullptr;
        ptr_ = token_ ? target : nullptr;
    }

    T* Get() const { return token_ && token_->target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
