/*
 * Connects advert buttons to the advertising service. A press asks the manager to show the
 * placement; if it does, the button subscribes to all three result events and waits. The service's
 * finish report raises one of them, the handler unsubscribes the button, and only a finished
 * advert goes on to the derived class's Finished. The manager is reached through one shared
 * reference, which each new manager takes over.
 */
#include "game/economy/RewardedManager.h"

#include "engine/ads/Advertisement.h"
#include "engine/core/DebugLog.h"

namespace {

engine::Ref<RewardedManager>& InstanceRef() {
    static engine::Ref<RewardedManager> instance;
    return instance;
}

}  // namespace

// Builds a new list instead of changing the current one, because a Raise in progress may be
// walking it.
void RewardedManager::NullActionEvent::Add(const void* owner, NullAction action) {
    auto next = list_ ? std::make_shared<std::vector<Entry>>(*list_)
                      : std::make_shared<std::vector<Entry>>();
    next->push_back({owner, std::move(action)});
    list_ = std::move(next);
}

// Removes the first entry with this owner and stops; a second Add by the same owner would need a
// second Remove.
void RewardedManager::NullActionEvent::Remove(const void* owner) {
    if (!list_)
        return;
    for (std::size_t i = 0; i < list_->size(); ++i) {
        if ((*list_)[i].owner == owner) {
            auto next = std::make_shared<std::vector<Entry>>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = std::move(next);
            return;
        }
    }
}

void RewardedManager::NullActionEvent::Raise() const {
    // The local pointer keeps the list and its actions alive even when an action removes itself
    // and list_ moves on to a new one.
    const std::shared_ptr<const std::vector<Entry>> snapshot = list_;
    if (!snapshot)
        return;
    for (const Entry& entry : *snapshot)
        entry.action();
}

RewardedManager* RewardedManager::Instance() {
    return InstanceRef().Get();
}

void RewardedManager::OnCreate() {
    InstanceRef().Reset(this);
}

void RewardedManager::OnStart() {
    // Listening starts before Initialize, so that reports caused by the initialisation find a
    // listener.
    engine::Advertisement::AddListener(*this);
    listening = true;
    engine::Advertisement::Initialize(gameId, testMode);
}

void RewardedManager::OnDestroy() {
    // RemoveListener is called only if OnStart has run and added this manager.
    if (listening)
        engine::Advertisement::RemoveListener(*this);
    listening = false;
}

bool RewardedManager::ShowRewardedVideo() {
    if (!engine::Advertisement::IsReady(mySurfacingId)) {
        engine::DebugLog::Info("Видео не готово на данный момент, повторите попытку позже!");
        return false;
    }
    engine::Advertisement::Show(mySurfacingId);
    return true;
}

void RewardedManager::OnAdvertisingReady(std::string_view placementId) {
    if (placementId == mySurfacingId)
        engine::DebugLog::Info("Объявление готово");
}

void RewardedManager::OnAdvertisingError(std::string_view) {}

void RewardedManager::OnAdvertisingStart(std::string_view) {}

// The placement id is not checked: a report for any placement raises the event of its result.
void RewardedManager::OnAdvertisingFinish(std::string_view, engine::ShowResult result) {
    switch (result) {
        case engine::ShowResult::Failed:
            OnFailedAds.Raise();
            break;
        case engine::ShowResult::Skipped:
            OnSkippedAds.Raise();
            break;
        case engine::ShowResult::Finished:
            OnFinishedAds.Raise();
            break;
    }
}

void RewardedManager::Describe(engine::TypeBuilder<RewardedManager>& type) {
    type.Setting("gameId", &RewardedManager::gameId);
    type.Setting("mySurfacingId", &RewardedManager::mySurfacingId);
    type.Setting("testMode", &RewardedManager::testMode);
    type.Method("ShowRewardedVideo", &RewardedManager::ShowRewardedVideo);
}

// A press is dropped without a manager, during a wait or when no advert is ready, so `waiting`
// becomes true only for a shown advert.
void RewardedButtonBase::Press() {
    RewardedManager* current = RewardedManager::Instance();
    if (!current || waiting)
        return;
    if (!current->ShowRewardedVideo())
        return;
    manager.Reset(current);
    waiting = true;
    // Each handler settles the wait; the first result to arrive removes all three.
    current->OnFinishedAds.Add(this, [this] {
        // Settles the wait before the reward runs, so Finished finds the button free again. The
        // action removes itself here, yet stays valid because Raise still holds its list.
        Unsubscribe();
        Finished();
    });
    current->OnSkippedAds.Add(this, [this] { Unsubscribe(); });
    current->OnFailedAds.Add(this, [this] { Unsubscribe(); });
}

// Does no harm without a subscription: the removals find nothing and the state is simply reset. If
// the manager is already gone, its lists went with it.
void RewardedButtonBase::Unsubscribe() {
    if (RewardedManager* m = manager.Get()) {
        m->OnFinishedAds.Remove(this);
        m->OnSkippedAds.Remove(this);
        m->OnFailedAds.Remove(this);
    }
    manager.Reset();
    waiting = false;
}

void RewardedButtonBase::OnStart() {
    button.Reset(GetSceneObject().GetComponent<engine::ui::Button>());
    if (engine::ui::Button* b = button.Get()) {
        // The click action may outlast this component, so it checks a Ref before pressing.
        engine::Ref<RewardedButtonBase> self(this);
        b->OnClick().AddListener([self] {
            if (RewardedButtonBase* rewarded = self.Get())
                rewarded->Press();
        });
    }
}

// The three handlers hold a plain `this`, so a button destroyed while waiting must leave the
// manager's lists.
void RewardedButtonBase::OnDestroy() {
    Unsubscribe();
}
