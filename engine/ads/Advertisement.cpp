/*
 * Forwards each call to the current world's advertising service and keeps no state of its own.
 * Calls that must leave an effect (adding a listener, initialising, showing) create the service
 * when it is absent, so they need a current world. Queries and removal only look for one, and
 * answer false or do nothing without it.
 */
#include "engine/ads/Advertisement.h"

#include "engine/ads/AdvertisingService.h"

namespace engine {

void Advertisement::AddListener(IAdvertisingListener& listener) {
    AdvertisingService::Current(true)->AddListener(listener);
}

void Advertisement::RemoveListener(IAdvertisingListener& listener) {
    if (AdvertisingService* service = AdvertisingService::Current(false))
        service->RemoveListener(listener);
}

void Advertisement::Initialize(std::string_view gameId, bool testMode) {
    AdvertisingService::Current(true)->Initialize(gameId, testMode);
}

bool Advertisement::IsInitialized() {
    const AdvertisingService* service = AdvertisingService::Current(false);
    return service && service->IsInitialized();
}

bool Advertisement::IsReady(std::string_view placementId) {
    const AdvertisingService* service = AdvertisingService::Current(false);
    return service && service->IsReady(placementId);
}

void Advertisement::Show(std::string_view placementId) {
    AdvertisingService::Current(true)->Show(placementId);
}

}  // namespace engine
