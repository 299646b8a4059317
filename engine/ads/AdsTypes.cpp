/*
 * Makes the advertising component and its show results known to the type registry by name; the
 * result names are the same strings ShowResultName returns.
 */
#include "engine/ads/AdsTypes.h"

#include "engine/ads/AdvertisingService.h"
#include "engine/ads/ShowResult.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterAdsTypes(TypeRegistry& registry) {
    registry.AddEnum<ShowResult>("ShowResult", {{"Failed", ShowResult::Failed},
                                                {"Skipped", ShowResult::Skipped},
                                                {"Finished", ShowResult::Finished}});
    registry.Add<AdvertisingService>("AdvertisingService");
}

}  // namespace engine
