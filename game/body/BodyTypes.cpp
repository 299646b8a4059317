/*
 * Ties the names used by the type registry to the C++ types of the body components. Enums go in
 * first, each value paired with its name by hand, then the plain records, then the components, all
 * on the caller's registry. The strings stand apart from the C++ identifiers, so renaming a class
 * does not rename its registered type.
 */
#include "game/body/BodyTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/body/AdaptiveRagdollSystem.h"
#include "game/body/CharacterHealth.h"
#include "game/body/HealthCameraEffects.h"
#include "game/body/HealthReadout.h"
#include "game/body/HealthRegenerationSystem.h"
#include "game/body/HealthRegenirationProperties.h"
#include "game/body/HealthSoundEffects.h"
#include "game/body/HipsDamageHandler.h"
#include "game/body/RespawnManager.h"
#include "game/body/ScreenFade.h"
#include "game/body/ScreenFadeProperties.h"
#include "game/body/VelocityDamageProperties.h"

using namespace Tarnwick::Runtime;

void RegisterBodyTypes(engine::TypeRegistry& registry) {
    using State = AdaptiveRagdollSystem::RagdollState;
    // An enumerator added to RagdollState has no registered name until it is listed here too.
    registry.AddEnum<State>("AdaptiveRagdollSystem.RagdollState",
                            {{"Animated", State::Animated},
                             {"WaitStablePosition", State::WaitStablePosition},
                             {"Ragdolled", State::Ragdolled},
                             {"BlendToAnim", State::BlendToAnim}});
    using Type = RespawnManager::RespawnType;
    registry.AddEnum<Type>("RespawnManager.RespawnType",
                           {{"Auto", Type::Auto}, {"ByKey", Type::ByKey}});

    registry.AddRecord<VelocityDamageProperties>("VelocityDamageProperties");
    registry.AddRecord<HealthSoundEffects>("HealthSoundEffects");
    registry.AddRecord<HealthRegenirationProperties>("HealthRegenirationProperties");
    // Registered as a record because it is no component: CharacterHealth owns it, like
    // HealthCameraEffects, through a pointer and exposes it by value.
    registry.AddRecord<HealthRegenerationSystem>("HealthRegenerationSystem");
    registry.AddRecord<HealthCameraEffects>("HealthCameraEffects");
    registry.AddRecord<ScreenFadeProperties>("ScreenFadeProperties");

    registry.Add<AdaptiveRagdollSystem>("AdaptiveRagdollSystem");
    registry.Add<CharacterHealth>("CharacterHealth");
    registry.Add<HipsDamageHandler>("HipsDamageHandler");
    registry.Add<ScreenFade>("ScreenFade");
    registry.Add<RespawnManager>("RespawnManager");
    registry.Add<HealthReadout>("HealthReadout");
}
