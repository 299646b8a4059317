#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// A one-time purchase on a UI button: the first press takes `moneyAmount` from the wallet and
// stores the purchase under "IS_ACTIVATE_BUTTON" + price, so every one-time button of that
// price counts as bought from then on, across restarts. Until bought the button is interactable
// only while the wallet covers the price; once bought it stays usable. The button's own click
// actions (open a gate) run on every press.
class MoneyButton : public engine::Component {
public:
    static constexpr const char* IS_ACTIVATE_BUTTON = "IS_ACTIVATE_BUTTON";

    int moneyAmount = 0;  // price; also names the purchase record

    // The stored purchase of this price. Setting true stores it; setting false does nothing.
    bool IsActiv() const;
    void IsActiv(bool value);

    // The click action: pays and stores the purchase, or notes a press of a bought button.
    void Buy();

    void OnStart() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MoneyButton>& type);

protected:
    bool haveListner = false;  // the click action is on the button
    engine::Ref<engine::ui::Button> btn;

    void InitButton();
    void OnMoneyChanged(int money);
    // Label hook of the variant with texts.
    virtual void ShowLabel() {}
};

// The one-time purchase whose label shows the price before and a purchased text after.
class MoneyButton3 : public MoneyButton {
public:
    std::string TextPrice = "100";
    std::string TextAfterBuy = "Куплено";

    static void Describe(engine::TypeBuilder<MoneyButton3>& type);

protected:
    void ShowLabel() override;

private:
    engine::Ref<engine::ui::Text> m_ButtonText;
};

// A pay-per-press button: every press takes `moneyAmount`; interactable while the wallet covers
// it. Nothing is stored.
class MoneyButton1 : public engine::Component {
public:
    int moneyAmount = 0;

    // The click action.
    void Pay();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MoneyButton1>& type);

private:
    bool haveListner = false;
    bool connected = false;  // subscribed to the wallet
    engine::Ref<engine::ui::Button> btn;

    void InitButton();
};
