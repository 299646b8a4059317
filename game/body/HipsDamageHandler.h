#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

class CharacterHealth;

// Added at run time by the health component to the hips bone, and to every other body of the
// ragdoll: collisions of the body cost health by impact speed while the body is physical (not
// kinematic), whether the health component is enabled or not. A ragdoll thrown by a fall lands
// feet first: the legs strike at the fall's speed and the hips, held back by the legs, touch the
// ground at a fraction of it, so the hips alone would miss the fall. The health component counts
// the impacts of all the bodies within a tenth of a second as one, at the highest speed.
class HipsDamageHandler : public engine::Component {
public:
    // Takes the rigid body on its own (hips) object.
    void OnCreate() override;
    virtual void Initialize(CharacterHealth* characterHealth);
    void OnCollisionEnter(const engine::Collision& collision) override;

    CharacterHealth* GetCharacterHealth() const { return characterHealth.Get(); }
    engine::RigidBody* GetHipsRigidbody() const { return hipsRigidbody.Get(); }

    static void Describe(engine::TypeBuilder<HipsDamageHandler>& type);

private:
    engine::Ref<CharacterHealth> characterHealth;
    engine::Ref<engine::RigidBody> hipsRigidbody;
};

}  // namespace Tarnwick::Runtime
