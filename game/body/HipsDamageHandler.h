#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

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
    // Remembers the body's velocity going into the step (for the impact speed).
    void OnPhysicsStep() override;
    // The impact (collisions with the character's own parts aside): the collision's relative
    // velocity, or the fastest velocity the body carried
    // into the last STEPS_REMEMBERED steps when that is faster. A fast body can be slowed before
    // its contact is reported (held back by its joints, or stopped short of the surface so as
    // not to pass through it); the speed it fell at is what the landing costs.
    void OnCollisionEnter(const engine::Collision& collision) override;
    static constexpr int STEPS_REMEMBERED = 5;  // 0.1 s at the default step

    CharacterHealth* GetCharacterHealth() const { return characterHealth.Get(); }
    engine::RigidBody* GetHipsRigidbody() const { return hipsRigidbody.Get(); }

    static void Describe(engine::TypeBuilder<HipsDamageHandler>& type);

private:
    engine::Ref<CharacterHealth> characterHealth;
    engine::Ref<engine::RigidBody> hipsRigidbody;
    std::array<engine::Vector3, STEPS_REMEMBERED> recentVelocities{};  // ring, m/s
    int nextVelocity = 0;
};

}  // namespace Tarnwick::Runtime
