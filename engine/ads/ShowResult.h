#pragma once

namespace engine {

// How a shown advert ended, as the advertising service reports it.
enum class ShowResult {
    Failed,    // it could not be shown, or broke off
    Skipped,   // the player closed it before the end
    Finished,  // watched to the end: the only result that earns a reward
};

const char* ShowResultName(ShowResult result);

}  // namespace engine
