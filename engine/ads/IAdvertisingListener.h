#pragma once
#include <string_view>

#include "engine/ads/ShowResult.h"

namespace engine {

// Receives the advertising service's reports. Reports arrive on the game thread, inside the
// frame (never re-entrantly from Show). A listener must remove itself before it is destroyed.
class IAdvertisingListener {
public:
    virtual ~IAdvertisingListener() = default;
    // An advert of `placementId` has loaded and can be shown.
    virtual void OnAdvertisingReady(std::string_view placementId) = 0;
    // Initialisation or a show went wrong; `message` says what.
    virtual void OnAdvertisingError(std::string_view message) = 0;
    // The advert of `placementId` is now on screen.
    virtual void OnAdvertisingStart(std::string_view placementId) = 0;
    // The advert of `placementId` is gone, with its result.
    virtual void OnAdvertisingFinish(std::string_view placementId, ShowResult result) = 0;
};

}  // namespace engine
