/*
 * Holds what one surface sounds like, and the keys that recognise it. The indexed accessors in the
 * header all go through At and Put, so the three clip lists share one bounds rule, while the
 * random pick reads the step list directly. Describe exposes the five fields as settings.
 */
#include "game/character/FootstepProperty.h"

#include "engine/math/Random.h"

namespace Tarnwick::Runtime {

FootstepProperty::FootstepProperty(std::shared_ptr<engine::PhysicMaterial> physicMaterial,
                                   std::shared_ptr<engine::Texture> texture, Clips stepSounds,
                                   Clips jumpSounds, Clips landSounds)
    : physicMaterial(std::move(physicMaterial)),
      texture(std::move(texture)),
      stepSounds(std::move(stepSounds)),
      jumpSounds(std::move(jumpSounds)),
      landSounds(std::move(landSounds)) {}

const engine::AudioClipRef& FootstepProperty::GetRandomStepSound() const {
    // Static because the method returns a reference: a local empty clip would be gone before the
    // caller could read it.
    static const engine::AudioClipRef none;
    if (stepSounds.empty())
        return none;
    // The result indexes the list unchecked, so the upper bound has to be exclusive: three clips
    // give 0, 1 or 2.
    const int index = engine::Random::Global().Range(0, static_cast<int>(stepSounds.size()));
    return stepSounds[static_cast<std::size_t>(index)];
}

engine::AudioClipRef FootstepProperty::At(const Clips& clips, int index) {
    // The size is cast to int so that a negative index is compared as signed.
    if (index < 0 || index >= static_cast<int>(clips.size()))
        return nullptr;
    return clips[static_cast<std::size_t>(index)];
}

void FootstepProperty::Put(Clips& clips, int index, engine::AudioClipRef clip) {
    if (index < 0 || index >= static_cast<int>(clips.size()))
        return;
    clips[static_cast<std::size_t>(index)] = std::move(clip);
}

void FootstepProperty::Describe(engine::TypeBuilder<FootstepProperty>& type) {
    using P = FootstepProperty;
    type.Setting("physicMaterial", &P::physicMaterial);
    type.Setting("texture", &P::texture);
    type.Setting("stepSounds", &P::stepSounds);
    type.Setting("jumpSounds", &P::jumpSounds);
    type.Setting("landSounds", &P::landSounds);
}

}  // namespace Tarnwick::Runtime
