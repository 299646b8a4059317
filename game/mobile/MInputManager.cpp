/*
 * Finds the scene's joysticks and buttons and keeps them in maps by name. OnCreate fills the maps,
 * and the lookups, map getters and counts call Refresh first, which fills them again if the scene
 * load count has changed.
 */
#include "game/mobile/MInputManager.h"

#include <vector>

#include "engine/core/World.h"

namespace Tarnwick::Mobile {

void MInputManager::OnCreate() {
    Index();
}

// Both maps are replaced whole, so entries from before the load do not linger, nor do maps put in
// through SetJoystick or SetButtons.
void MInputManager::Index() {
    indexedLoad_ = engine::World::Current().Scenes().LoadCount();
    joysticks = InitializeJoystickHandlers();
    buttons = InitializeButtonHandlers();
}

void MInputManager::Refresh() {
    if (engine::World::Current().Scenes().LoadCount() != indexedLoad_)
        Index();
}

MInputManager::JoystickMap MInputManager::InitializeJoystickHandlers() {
    JoystickMap map;
    std::vector<JoystickHandler*> found;
    engine::FindObjectsOfType<JoystickHandler>(found);
    for (JoystickHandler* joystick : found) {
        // try_emplace leaves an existing entry alone. Joysticks named V/H and V/H2 give three
        // entries: V and H lead to the first one found, H2 to the second.
        map.try_emplace(joystick->GetVerticalName(), joystick);
        map.try_emplace(joystick->GetHorizontalName(), joystick);
    }
    return map;
}

MInputManager::ButtonMap MInputManager::InitializeButtonHandlers() {
    ButtonMap map;
    std::vector<ButtonHandler*> found;
    engine::FindObjectsOfType<ButtonHandler>(found);
    for (ButtonHandler* button : found)
        map.try_emplace(button->GetButtonName(), button);
    return map;
}

JoystickHandler* MInputManager::GetAxis(std::string_view name) {
    Refresh();
    auto it = joysticks.find(name);
    // An entry can outlive its control, so a found name may still give null.
    return it == joysticks.end() ? nullptr : it->second.Get();
}

ButtonHandler* MInputManager::GetButton(std::string_view name) {
    Refresh();
    auto it = buttons.find(name);
    return it == buttons.end() ? nullptr : it->second.Get();
}

const MInputManager::JoystickMap& MInputManager::GetJoysticks() {
    Refresh();
    return joysticks;
}

const MInputManager::ButtonMap& MInputManager::GetButtons() {
    Refresh();
    return buttons;
}

int MInputManager::GetJoystickCount() {
    Refresh();
    return static_cast<int>(joysticks.size());
}

int MInputManager::GetButtonCount() {
    Refresh();
    return static_cast<int>(buttons.size());
}

void MInputManager::Describe(engine::TypeBuilder<MInputManager>& type) {
    type.State("joystickCount", &MInputManager::JoystickEntries);
    type.State("buttonCount", &MInputManager::ButtonEntries);
}

}  // namespace Tarnwick::Mobile
