#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

// A money pickup on a trigger volume: the player entering it earns `moneyAward`. Optionally it
// colours a particle effect by its state and spawns a floating number.
class MoneyTrigger : public engine::Component {
public:
    std::string playerTag = "Player";  // tag of the collider that may collect
    int moneyAward = 100;              // added per collection
    bool onceActivation = false;       // collect only once
    engine::Ref<engine::ParticleSystem> effect;
    engine::Color normalColor = engine::Color::white;     // start colour before / outside
    engine::Color activatedColor = engine::Color::green;  // start colour after collection
    std::shared_ptr<engine::Template> TextEffect;         // floating number, or none

    bool Activated() const { return activated; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<MoneyTrigger>& type);

private:
    bool activated = false;  // collected at least once
};
