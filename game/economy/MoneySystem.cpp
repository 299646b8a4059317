/*
 * Holds the player's balance and spreads each change of it. AddMoney and SpendMoney alter the
 * number and then call DisplayMoney, which saves it if useSave is set, updates the label and
 * invokes the listeners, in that order. The first wallet created registers itself as the instance
 * and survives scene loads; later copies remove themselves. The store is read only in OnCreate, so
 * switching useSave on afterwards affects writing alone.
 */
#include "game/economy/MoneySystem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/MoneyUI.h"

namespace {

engine::Ref<MoneySystem>& InstanceRef() {
    static engine::Ref<MoneySystem> instance;
    return instance;
}

// Takes a long long so that the sum is formed without int overflow before it is cut to the range.
int Clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

}  // namespace

// One entry per owner: a component that runs its setup again swaps its listener in place and is
// still called once per change.
void MoneySystem::MoneyChangedEvent::Subscribe(const engine::Object& owner,
                                               std::function<void(int)> listener) {
    for (Listener& l : listeners_) {
        if (l.owner.Get() == &owner) {
            l.call = std::move(listener);
            return;
        }
    }
    listeners_.push_back(
        {engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner)), std::move(listener)});
}

void MoneySystem::MoneyChangedEvent::Unsubscribe(const engine::Object& owner) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner.Get() == &owner; });
}

bool MoneySystem::MoneyChangedEvent::HasListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const Listener& l) { return static_cast<bool>(l.owner); });
}

void MoneySystem::MoneyChangedEvent::Invoke(int money) {
    // A listener may subscribe others (a button enabled by the change): those wait for the next
    // change. Index-based, because the list may grow while it is walked.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        if (listeners_[i].owner) {
            // Calls a copy, because the listener may subscribe others and make the vector
            // reallocate, which would destroy the function while it runs.
            std::function<void(int)> call = listeners_[i].call;
            call(money);
        }
    }
    // Entries of vanished owners go only after the walk, so that this clean-up does not shift the
    // indexes in use.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
}

MoneySystem* MoneySystem::Instance() {
    return InstanceRef().Get();
}

// Only the wallet that becomes the instance reads the store. The loaded balance is not announced
// here; OnStart does that after showDelay.
void MoneySystem::OnCreate() {
    engine::Ref<MoneySystem>& instance = InstanceRef();
    if (instance && instance.Get() != this) {
        // The wallet of an earlier scene carries on; this scene's copy goes.
        engine::Destroy(&GetSceneObject());
        return;
    }
    instance.Reset(this);
    GetSceneObject().KeepAcrossLoads();
    if (useSave) {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        const int stored = store.GetInt(PLAYER_MONEY, 0);
        if (stored < 0) {
            engine::DebugLog::Warning("store " +
                                      (store.InMemory() ? std::string("(memory)") : store.Path()) +
                                      ": \"playerMoney\" holds " + std::to_string(stored) +
                                      ", below 0; the balance starts at 0");
        }
        currentMoney = std::max(0, stored);
    }
}

void MoneySystem::OnStart() {
    CallLater(showDelay, [this] { DisplayMoney(); });
}

// Only the registered wallet writes, so a surplus copy with its own balance of 0 cannot overwrite
// the saved one.
void MoneySystem::OnQuit() {
    if (InstanceRef().Get() != this || !useSave)
        return;
    Save();
    engine::DebugLog::Info("Saved");
}

// A surplus copy is destroyed while the real wallet lives on, so the reference is cleared only by
// the wallet it points to.
void MoneySystem::OnDestroy() {
    if (InstanceRef().Get() == this)
        InstanceRef().Reset();
}

// With a balance of 2147483600, adding 100 gives 2147483647, not an overflow; with a balance of
// 30, adding -50 gives 0.
void MoneySystem::AddMoney(int value) {
    currentMoney = Clamped(static_cast<long long>(currentMoney) + value);
    DisplayMoney();
}

// Subtracting a negative amount would raise the balance, hence the first test; the second keeps
// the result at 0 or above. From 120, spending 100 leaves 20, and a second 100 is refused without
// any notification.
bool MoneySystem::SpendMoney(int value) {
    if (value < 0 || currentMoney < value)
        return false;
    currentMoney -= value;
    DisplayMoney();
    return true;
}

void MoneySystem::SetUiManager(MoneyUI* uiManager) {
    moneyUIManager.Reset(uiManager);
    DisplayMoney();
}

void MoneySystem::Save() const {
    engine::KeyValueStore::Instance().SetInt(PLAYER_MONEY, currentMoney);
}

// Listeners come last, so when they run the store and the label already hold the balance they are
// given.
void MoneySystem::DisplayMoney() {
    if (useSave)
        Save();
    if (MoneyUI* label = moneyUIManager.Get())
        label->SetMoney(currentMoney);
    MoneyChanged.Invoke(currentMoney);
}

void MoneySystem::Describe(engine::TypeBuilder<MoneySystem>& type) {
    type.Setting("useSave", &MoneySystem::useSave);
    type.Setting("showDelay", &MoneySystem::showDelay).Unit("s").Range(0, 60);
    type.State("currentMoney", &MoneySystem::currentMoney);
    type.State("moneyUIManager", &MoneySystem::moneyUIManager);
    type.Method("AddMoney", &MoneySystem::AddMoney);
    type.Method("SpendMoney", &MoneySystem::SpendMoney);
}
