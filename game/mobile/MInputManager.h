#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/mobile/ButtonHandler.h"
#include "game/mobile/JoystickHandler.h"
#include "game/mobile/Singleton.h"

namespace Tarnwick::Mobile {

// Hash for maps keyed by text that are searched with a string_view (no string is built per
// query).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

// The scene-wide registry of on-screen joysticks (under both of their axis names) and buttons
// (under their button name). The first control listed under a name wins. The maps are filled when
// the registry is created and again after every scene load, so the controls of a level loaded
// later answer too; a destroyed control answers nothing.
class MInputManager : public Singleton<MInputManager> {
public:
    static constexpr const char* FULL_NAME = "Tarnwick.Mobile.MInputManager";

    using JoystickMap =
        std::unordered_map<std::string, engine::Ref<JoystickHandler>, NameHash, std::equal_to<>>;
    using ButtonMap =
        std::unordered_map<std::string, engine::Ref<ButtonHandler>, NameHash, std::equal_to<>>;

    // The control under `name`, or null.
    JoystickHandler* GetAxis(std::string_view name);
    ButtonHandler* GetButton(std::string_view name);
    const JoystickMap& GetJoysticks();
    const ButtonMap& GetButtons();
    // Entries (axis names, not joysticks) / buttons in the maps.
    int GetJoystickCount();
    int GetButtonCount();

    // The counts as of the last indexing (for probes; no refresh).
    int JoystickEntries() const { return static_cast<int>(joysticks.size()); }
    int ButtonEntries() const { return static_cast<int>(buttons.size()); }

    void OnCreate() override;

    static void Describe(engine::TypeBuilder<MInputManager>& type);

protected:
    virtual JoystickMap InitializeJoystickHandlers();
    virtual ButtonMap InitializeButtonHandlers();
    void SetJoystick(JoystickMap map) { joysticks = std::move(map); }
    void SetButtons(ButtonMap map) { buttons = std::move(map); }

private:
    JoystickMap joysticks;
    ButtonMap buttons;
    std::uint64_t indexedLoad_ = 0;  // the scene load the maps were filled after

    void Index();
    // Fills the maps again when a scene has loaded since they were filled.
    void Refresh();
};

}  // namespace Tarnwick::Mobile
