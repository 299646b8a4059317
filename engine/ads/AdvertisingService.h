#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/IAdvertisingListener.h"
#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// The world's advertising service and its built-in test-mode provider, on a persistent object
// named OBJECT_NAME. Nothing here touches the network.
//
// Test mode: after `loadSeconds` the placements are ready (one ready report each). Showing one
// covers the screen with a test advert that counts down `advertSeconds`; a skip button appears
// after `skipAfterSeconds`, a close button at the end. Closing reports Finished, skipping
// Skipped. Afterwards the next advert loads. Reports are queued and delivered in this
// component's frame hook, never from inside the call that caused them.
//
// Scenarios and tests drive it through the registered methods: SetAvailable(false) keeps adverts
// from loading (nothing is ready), Finish/Skip/Fail end the advert on screen with that result,
// PressSkip/PressClose are the overlay's own buttons (they work only while shown).
class AdvertisingService : public Component {
public:
    static constexpr const char* OBJECT_NAME = "Advertising";

    enum class State { Uninitialized, Unavailable, Loading, Ready, Showing };

    // Seconds of real time (adverts run whatever the game's time scale).
    float loadSeconds = 1.0f;
    float advertSeconds = 15.0f;
    float skipAfterSeconds = 5.0f;
    // Placements the test provider serves.
    std::vector<std::string> placements{"rewardedVideo"};

    // The current world's service: found, or created on a persistent object when `create`.
    static AdvertisingService* Current(bool create);

    void AddListener(IAdvertisingListener& listener);
    void RemoveListener(IAdvertisingListener& listener);
    void Initialize(std::string_view gameId, bool testMode);
    bool IsInitialized() const { return state_ != State::Uninitialized; }
    bool IsReady(std::string_view placementId) const;
    void Show(std::string_view placementId);

    // Scripted control of the test provider.
    void SetAvailable(bool available);
    void Finish();
    void Skip();
    void Fail();
    // The overlay's buttons, as the player presses them.
    bool PressSkip();
    bool PressClose();

    State GetState() const { return state_; }
    bool IsShowing() const { return state_ == State::Showing; }
    // Some placement has an advert loaded.
    bool HasAdvertReady() const { return state_ == State::Ready; }
    bool CanSkip() const;
    bool CanClose() const;
    // Seconds the advert on screen still runs (0 when none is shown).
    float SecondsLeft() const;
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void OnFrame() override;
    void OnGUI() override;

    static void Describe(TypeBuilder<AdvertisingService>& type);

private:
    enum class ReportKind { Ready, Error, Start, Finish };
    struct Report {
        ReportKind kind;
        std::string text;  // placement id, or the error message
        ShowResult result = ShowResult::Failed;
    };

    State state_ = State::Uninitialized;
    std::string gameId_;
    bool testMode_ = false;
    bool available_ = true;
    float timer_ = 0.0f;  // loading: seconds left; showing: seconds shown
    std::string showing_;
    std::vector<IAdvertisingListener*> listeners_;
    std::vector<IAdvertisingListener*> dispatch_;  // copy delivered from (listeners may leave)
    std::vector<Report> queue_;
    std::vector<Report> delivering_;

    void StartLoading();
    void End(ShowResult result);
    void Deliver(const Report& report);
    bool Serves(std::string_view placementId) const;
};

}  // namespace engine
