#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"

class MoneyUI;

// The player's wallet: one balance for the whole run, kept across scene loads and, with `useSave`,
// in the key-value store under "playerMoney". Every change goes at once to the store, the money
// label and the MoneyChanged listeners. The balance stays within [0, INT_MAX]: earning saturates
// at the top, and nothing takes it below 0.
class MoneySystem : public engine::Component {
public:
    static constexpr const char* PLAYER_MONEY = "playerMoney";

    // Listeners of balance changes. Each belongs to an owner object: a listener whose owner is
    // gone is dropped instead of called, and an owner subscribing again replaces its listener.
    class MoneyChangedEvent {
    public:
        void Subscribe(const engine::Object& owner, std::function<void(int)> listener);
        void Unsubscribe(const engine::Object& owner);
        bool HasListeners() const;
        std::size_t Count() const { return listeners_.size(); }
        void Invoke(int money);

    private:
        struct Listener {
            engine::Ref<engine::Object> owner;
            std::function<void(int)> call;
        };
        std::vector<Listener> listeners_;
    };

    // The live wallet; null before one exists.
    static MoneySystem* Instance();

    int CurrentMoney() const { return currentMoney; }
    // Adds `value` (negative takes money away), keeping the balance within [0, INT_MAX].
    void AddMoney(int value);
    // Takes `value` when the balance covers it and answers true; otherwise changes nothing and
    // answers false. A negative amount is refused.
    bool SpendMoney(int value);
    // Sends the balance to the store, the label and the listeners again (after something they
    // show has changed, such as a purchase record).
    void Refresh() { DisplayMoney(); }
    // Remembers the label and shows the balance on it.
    void SetUiManager(MoneyUI* uiManager);

    // Listeners receive the new balance after every change.
    MoneyChangedEvent MoneyChanged;

    bool UseSave() const { return useSave; }
    void UseSave(bool value) { useSave = value; }
    float GetShowDelay() const { return showDelay; }
    void SetShowDelay(float value) { showDelay = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnQuit() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MoneySystem>& type);

private:
    engine::Ref<MoneyUI> moneyUIManager;
    bool useSave = false;
    float showDelay = 0.1f;  // s after the first enable before the first display
    int currentMoney = 0;

    void DisplayMoney();
    void Save() const;
};
