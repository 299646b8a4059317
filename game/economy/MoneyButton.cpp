/*
 * Turns UI buttons into ways of spending the wallet's balance, once per price or on every press.
 * InitButton finds the UI button, subscribes to MoneyChanged, applies the current balance and adds
 * the click action; from then on balance changes switch the button on and off. A click goes to Buy
 * or Pay, which takes the money through SpendMoney, and that call notifies the buttons before it
 * returns. The one-time variants also read and write a purchase record in the key-value store.
 */
#include "game/economy/MoneyButton.h"

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneySystem.h"

namespace {

// The format must contain "{0}": without it find gives npos and replace throws std::out_of_range.
// A price of 100 turns "ЖМАК за {0}!" into "ЖМАК за 100!".
std::string WithPrice(const char* format, int price) {
    std::string text = format;
    text.replace(text.find("{0}"), 3, std::to_string(price));
    return text;
}

}  // namespace

// A price of 100 reads the key "IS_ACTIVATE_BUTTON100"; a key that was never stored reads as 0,
// which means not bought.
bool MoneyButton::IsActiv() const {
    return engine::KeyValueStore::Instance().GetInt(
               IS_ACTIVATE_BUTTON + std::to_string(moneyAmount), 0) != 0;
}

void MoneyButton::IsActiv(bool value) {
    if (value)
        engine::KeyValueStore::Instance().SetInt(IS_ACTIVATE_BUTTON + std::to_string(moneyAmount),
                                                 1);
}

void MoneyButton::OnStart() {
    InitButton();
}

// The wallet outlives scene loads and its listener holds a plain `this`, so the subscription is
// taken back here.
void MoneyButton::OnDestroy() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->MoneyChanged.Unsubscribe(*this);
}

void MoneyButton::InitButton() {
    btn.Reset(GetSceneObject().GetComponent<engine::ui::Button>());
    ShowLabel();
    MoneySystem* wallet = MoneySystem::Instance();
    if (!wallet)
        return;  // without a wallet the button never pays
    wallet->MoneyChanged.Subscribe(*this, [this](int money) { OnMoneyChanged(money); });
    // The event reports only changes, so the present balance has to be applied by hand once.
    OnMoneyChanged(wallet->CurrentMoney());
    if (!haveListner && btn) {
        // The click action stays on the UI button, so it holds a Ref and does nothing once this
        // component is gone.
        engine::Ref<MoneyButton> self(this);
        btn->OnClick().AddListener([self] {
            if (MoneyButton* button = self.Get())
                button->Buy();
        });
        haveListner = true;
    }
}

void MoneyButton::OnMoneyChanged(int money) {
    engine::ui::Button* button = btn.Get();
    if (!button)
        return;
    // A bought button stays usable whatever the balance (also after a restart, and when another
    // button of the same price made the purchase).
    button->Interactable(IsActiv() || money >= moneyAmount);
}

// With a balance of 120 and a price of 100, SpendMoney leaves 20 and its notification disables the
// button, as no record exists yet. The record is then written, and Refresh sends 20 again, which
// now enables the button because IsActiv is true.
void MoneyButton::Buy() {
    if (IsActiv()) {
        engine::DebugLog::Info(WithPrice("ЖМАК за {0}!", moneyAmount));
        return;
    }
    MoneySystem* wallet = MoneySystem::Instance();
    // The price first: a purchase is stored only once it has been paid for.
    if (!wallet || !wallet->SpendMoney(moneyAmount))
        return;
    IsActiv(true);
    engine::DebugLog::Info(WithPrice("Купленно за {0}!", moneyAmount));
    ShowLabel();
    // The payment's notification came before the record: tell every button again, so that
    // this one and any other of the same price show the purchase.
    wallet->Refresh();
}

void MoneyButton::Describe(engine::TypeBuilder<MoneyButton>& type) {
    type.Setting("moneyAmount", &MoneyButton::moneyAmount);
    type.State("haveListner", &MoneyButton::haveListner);
    type.State("btn", &MoneyButton::btn);
    // IsActiv has two overloads; the cast picks the one that reads the record.
    type.State("IsActiv", static_cast<bool (MoneyButton::*)() const>(&MoneyButton::IsActiv));
    type.Method("Buy", &MoneyButton::Buy);
}

// Searches for the label only while none is held. Buy calls this after storing the record, since
// the record alone decides which text is shown.
void MoneyButton3::ShowLabel() {
    if (!m_ButtonText)
        m_ButtonText.Reset(GetSceneObject().GetComponentInChildren<engine::ui::Text>(true));
    if (engine::ui::Text* label = m_ButtonText.Get())
        label->SetText(IsActiv() ? TextAfterBuy : TextPrice);
}

void MoneyButton3::Describe(engine::TypeBuilder<MoneyButton3>& type) {
    type.Setting("TextPrice", &MoneyButton3::TextPrice);
    type.Setting("TextAfterBuy", &MoneyButton3::TextAfterBuy);
    type.State("m_ButtonText", &MoneyButton3::m_ButtonText);
}

// Create, enable and start all run the same setup, so a wallet that did not exist at one step can
// still be found at a later one.
void MoneyButton1::OnCreate() {
    InitButton();
}
void MoneyButton1::OnEnable() {
    InitButton();
}
void MoneyButton1::OnStart() {
    InitButton();
}

void MoneyButton1::OnDestroy() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->MoneyChanged.Unsubscribe(*this);
}

// Can run repeatedly: Subscribe replaces this owner's earlier listener, and haveListner keeps the
// click action from being added twice, which would charge twice per press.
void MoneyButton1::InitButton() {
    btn.Reset(GetSceneObject().GetComponent<engine::ui::Button>());
    MoneySystem* wallet = MoneySystem::Instance();
    if (!wallet)
        return;
    engine::Ref<MoneyButton1> self(this);
    wallet->MoneyChanged.Subscribe(*this, [self](int money) {
        MoneyButton1* b = self.Get();
        if (b && b->btn)
            b->btn->Interactable(money >= b->moneyAmount);
    });
    connected = true;
    if (btn)
        btn->Interactable(wallet->CurrentMoney() >= moneyAmount);
    if (!haveListner && btn) {
        btn->OnClick().AddListener([self] {
            if (MoneyButton1* b = self.Get())
                b->Pay();
        });
        haveListner = true;
    }
}

void MoneyButton1::Pay() {
    if (MoneySystem* wallet = MoneySystem::Instance())
        wallet->SpendMoney(moneyAmount);
}

void MoneyButton1::Describe(engine::TypeBuilder<MoneyButton1>& type) {
    type.Setting("moneyAmount", &MoneyButton1::moneyAmount);
    type.State("haveListner", &MoneyButton1::haveListner);
    type.State("connected", &MoneyButton1::connected);
    type.State("btn", &MoneyButton1::btn);
    type.Method("Pay", &MoneyButton1::Pay);
}
