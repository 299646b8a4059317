/*
 * Enters the character extras in the engine's type registry under fixed text names. Components,
 * plain records, an asset and one enum each go through their own kind of call, and the registry
 * passed in is the only state touched.
 */
#include "game/character/CharacterExtrasTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/character/AdvancedFootstepSystem.h"
#include "game/character/CharacterGrabSystem.h"
#include "game/character/CharacterIKSystem.h"
#include "game/character/EventTrigger.h"
#include "game/character/FootstepProperties.h"
#include "game/character/FootstepProperty.h"
#include "game/character/GrabObject.h"
#include "game/character/Platform.h"
#include "game/character/SimpleFootstepSystem.h"
#include "game/character/TerrainTextureDetector.h"

void RegisterCharacterExtrasTypes(engine::TypeRegistry& registry) {
    using namespace Tarnwick::Runtime;
    using Tarnwick::Utility::TerrainTextureDetector;
    using Destroy = EventTrigger::DestroyTrigger;

    registry.Add<CharacterIKSystem>("CharacterIKSystem");

    registry.AddRecord<FootstepProperty>("FootstepProperty");
    registry.AddAsset<FootstepProperties>("FootstepProperties");
    // The detector's values are listed here through getters alone, with no setter, so they are
    // exposed as state rather than as settings.
    registry.AddRecord<TerrainTextureDetector>("TerrainTextureDetector")
        .State("terrainData", &TerrainTextureDetector::GetTerrainData)
        .State("alphamapWidth", &TerrainTextureDetector::GetAlphamapWidth)
        .State("alphamapHeight", &TerrainTextureDetector::GetAlphamapHeight)
        .State("numTextures", &TerrainTextureDetector::GetNumTextures);
    registry.Add<SimpleFootstepSystem>("SimpleFootstepSystem");
    // The second name is the C++ base class, registered just above; this type's own Describe lists
    // only the two foot pivots and the ray range.
    registry.Add<AdvancedFootstepSystem>("AdvancedFootstepSystem", "SimpleFootstepSystem");

    registry.Add<GrabObject>("GrabObject");
    registry.Add<CharacterGrabSystem>("CharacterGrabSystem");

    // Each text name is paired with its enumerator explicitly, so reordering the enum does not
    // change which name means which value.
    registry.AddEnum<Destroy>("EventTrigger.DestroyTrigger",
                              {{"None", Destroy::None},
                               {"AfterEnter", Destroy::AfterEnter},
                               {"AfterStaySpecificTime", Destroy::AfterStaySpecificTime},
                               {"AfterExit", Destroy::AfterExit}});
    registry.Add<EventTrigger>("EventTrigger");
    registry.Add<Platform>("Platform");
}
