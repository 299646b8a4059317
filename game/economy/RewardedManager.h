#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/IAdvertisingListener.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"

// The scene's go-between for rewarded adverts: initialises the advertising service, shows the
// rewarded placement when one is ready, and turns each finished report into one of three events.
class RewardedManager : public engine::Component, public engine::IAdvertisingListener {
public:
    using NullAction = std::function<void()>;

    // Subscribers of one event. Adding and removing replace the list as a whole, so an event
    // that is being raised calls the subscribers it had when it was raised.
    class NullActionEvent {
    public:
        // `owner` identifies the subscription for Remove.
        void Add(const void* owner, NullAction action);
        // Removes one subscription of `owner` (none: nothing happens).
        void Remove(const void* owner);
        std::size_t Count() const { return list_ ? list_->size() : 0; }
        void Raise() const;

    private:
        struct Entry {
            const void* owner;
            NullAction action;
        };
        std::shared_ptr<const std::vector<Entry>> list_;
    };

    std::string gameId = "Google_ID";             // application id given to the service
    std::string mySurfacingId = "rewardedVideo";  // placement of the rewarded video
    bool testMode = true;

    NullActionEvent OnFinishedAds;
    NullActionEvent OnSkippedAds;
    NullActionEvent OnFailedAds;

    // The manager created last; null when it is gone.
    static RewardedManager* Instance();

    // Shows the rewarded placement when it is ready and answers true; otherwise logs that no
    // advert is ready and answers false.
    bool ShowRewardedVideo();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnAdvertisingReady(std::string_view placementId) override;
    void OnAdvertisingError(std::string_view message) override;
    void OnAdvertisingStart(std::string_view placementId) override;
    void OnAdvertisingFinish(std::string_view placementId, engine::ShowResult result) override;

    static void Describe(engine::TypeBuilder<RewardedManager>& type);

private:
    bool listening = false;
};

// What both advert buttons share: a press shows an advert and waits for its one result.
// A press while no advert is ready, or while this button already waits, leaves nothing
// subscribed, so a result only ever settles the button whose press showed the advert.
class RewardedButtonBase : public engine::Component {
public:
    // The button's click action.
    void Press();
    bool Waiting() const { return waiting; }

    // Takes the button on this object and adds the press action to it.
    void OnStart() override;
    void OnDestroy() override;

protected:
    virtual void Finished() = 0;
    void Unsubscribe();

    engine::Ref<engine::ui::Button> button;

private:
    engine::Ref<RewardedManager> manager;
    bool waiting = false;
};
