#pragma once
#include <string_view>

#include "engine/ads/IAdvertisingListener.h"

namespace engine {

// The rewarded-video advertising service, as game code calls it. Behind it sits the world's
// AdvertisingService (created on first use, kept across scene loads). This build has no network
// provider: initialised in test mode it shows the built-in test adverts; otherwise it reports an
// error and is never ready.
class Advertisement {
public:
    // Listeners get every report from now on; adding one twice has no effect.
    static void AddListener(IAdvertisingListener& listener);
    // Safe to call for a listener never added, and after the service is gone.
    static void RemoveListener(IAdvertisingListener& listener);
    // `gameId` identifies the application to the provider. Later calls are ignored.
    static void Initialize(std::string_view gameId, bool testMode);
    static bool IsInitialized();
    // An advert of `placementId` has loaded and nothing is on screen.
    static bool IsReady(std::string_view placementId);
    // Shows the placement's advert. Not ready: an error report and a Failed finish follow.
    static void Show(std::string_view placementId);
};

}  // namespace engine
