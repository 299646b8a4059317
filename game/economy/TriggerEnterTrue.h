/*
 * Switches a chosen object on or off when a tagged collider enters a trigger volume. The base
 * class holds the whole behaviour; the derived classes only fix the tag and the direction through
 * its constructor, so each combination is a component type of its own.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/TypeRegistry.h"

// Trigger flags: a collider with the flag's tag entering the volume activates or deactivates
// `obj`. Leaving changes nothing.
class TriggerEnterFlag : public engine::Component {
public:
    engine::Ref<engine::SceneObject> obj;

    const char* Tag() const { return tag_; }
    bool Activates() const { return activate_; }

    void OnTriggerEnter(engine::Collider& other) override;

    // Templated on the derived type, so that each one can register the inherited `obj` under its
    // own builder.
    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Setting("obj", &TriggerEnterFlag::obj);
    }

protected:
    TriggerEnterFlag(const char* tag, bool activate) : tag_(tag), activate_(activate) {}

private:
    // Only the pointer is kept, so the text must outlive the component; the string literals passed
    // below do.
    const char* tag_;
    bool activate_;
};

// "Tun" activates.
class TriggerEnterTrue : public TriggerEnterFlag {
public:
    TriggerEnterTrue() : TriggerEnterFlag("Tun", true) {}
};
// "Tun" deactivates.
class TriggerEnterTrue1 : public TriggerEnterFlag {
public:
    TriggerEnterTrue1() : TriggerEnterFlag("Tun", false) {}
};
// "Enemy" activates.
class TriggerEnterTrue2 : public TriggerEnterFlag {
public:
    TriggerEnterTrue2() : TriggerEnterFlag("Enemy", true) {}
};
// "Enemy" deactivates.
class TriggerEnterTrue3 : public TriggerEnterFlag {
public:
    TriggerEnterTrue3() : TriggerEnterFlag("Enemy", false) {}
};
// "Player" activates.
class TriggerEnterTrue4 : public TriggerEnterFlag {
public:
    TriggerEnterTrue4() : TriggerEnterFlag("Player", true) {}
};
// "Player" deactivates.
class TriggerEnterTrue5 : public TriggerEnterFlag {
public:
    TriggerEnterTrue5() : TriggerEnterFlag("Player", false) {}
};
