/*
 * Adds delayed self-selection to the engine button and turns navigation off on mobile builds.
 * OnCreate sets the navigation mode that OnEnable later tests, so on mobile the selection routine
 * is not started.
 */
#include "game/economy/CustomButton.h"

#include "engine/ui/Navigation.h"

bool CustomButton::OnMobilePlatform() const {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

void CustomButton::OnCreate() {
    if (OnMobilePlatform()) {
        engine::ui::Navigation navigation = GetNavigation();
        navigation.mode = engine::ui::NavigationMode::None;
        SetNavigation(navigation);
    }
    Button::OnCreate();
}

void CustomButton::OnEnable() {
    // Requires both the setting and a navigation mode other than None.
    if (SelectedOnStart && GetNavigation().mode != engine::ui::NavigationMode::None)
        StartRoutine(DoSelect());
    Button::OnEnable();
}

engine::Routine CustomButton::DoSelect() {
    // Waiting a frame lets Button::OnEnable, which is called after the routine starts, finish
    // before the button is selected.
    co_await engine::WaitForNextFrame{};
    Select();
}

void CustomButton::Describe(engine::TypeBuilder<CustomButton>& type) {
    type.Setting("SelectedOnStart", &CustomButton::SelectedOnStart);
    type.Setting("EnableSounds", &CustomButton::EnableSounds);
    type.Setting("OnClickSound", &CustomButton::OnClickSound);
    type.Setting("OnDownSound", &CustomButton::OnDownSound);
    type.Setting("OnUpSound", &CustomButton::OnUpSound);
    type.State("ButtonIsPressed", &CustomButton::ButtonIsPressed);
}
