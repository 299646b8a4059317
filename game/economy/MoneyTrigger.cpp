/*
 * Pays the wallet when a collider with the player's tag enters, and shows the pickup's state
 * through a particle colour. Entering passes three checks in turn, the tag, the single-use rule
 * and the presence of a wallet, before anything changes. Leaving only restores the colour;
 * `activated` is not reset, and that is what makes a single-use pickup pay once.
 */
#include "game/economy/MoneyTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/economy/FlyingText.h"
#include "game/economy/MoneySystem.h"

void MoneyTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag(playerTag))
        return;
    // With an award of 100, three entries pay 100 in total when onceActivation is set, and 300
    // when it is not.
    if (onceActivation && activated)
        return;
    MoneySystem* wallet = MoneySystem::Instance();
    if (!wallet)
        return;  // nothing to pay into: the pickup stays as it is
    // Set before paying, because AddMoney runs the wallet's listeners before it returns and they
    // should already find the pickup collected.
    activated = true;
    wallet->AddMoney(moneyAward);
    if (engine::ParticleSystem* particles = effect.Get())
        particles->SetStartColor(activatedColor);
    if (TextEffect) {
        engine::SceneObject* copy =
            TextEffect->Instantiate(GetTransform().Position(), engine::Quaternion::identity);
        if (copy) {
            // The number is written only if the spawned object carries a FlyingText.
            if (FlyingText* text = copy->GetComponent<FlyingText>())
                text->SetText(std::to_string(moneyAward));
        }
    }
}

void MoneyTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag(playerTag))
        return;
    if (onceActivation && activated)
        return;  // a spent single-use pickup keeps its collected colour
    if (engine::ParticleSystem* particles = effect.Get())
        particles->SetStartColor(normalColor);
}

void MoneyTrigger::Describe(engine::TypeBuilder<MoneyTrigger>& type) {
    type.Setting("playerTag", &MoneyTrigger::playerTag);
    type.Setting("moneyAward", &MoneyTrigger::moneyAward);
    type.Setting("onceActivation", &MoneyTrigger::onceActivation);
    type.Setting("effect", &MoneyTrigger::effect);
    type.Setting("normalColor", &MoneyTrigger::normalColor);
    type.Setting("activatedColor", &MoneyTrigger::activatedColor);
    type.Setting("TextEffect", &MoneyTrigger::TextEffect);
    type.State("activated", &MoneyTrigger::activated);
}
