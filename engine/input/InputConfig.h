#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAxisSettings.h"

namespace engine {

// The named axes and buttons of the game. Code defaults cover every name the game reads; a JSON
// file can replace the entries of any name (see docs/controls.md for both).
class InputConfig {
public:
    // Keyboard, mouse and gamepad bindings for "Vertical", "Horizontal", "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel", "Crouch", "Sprint", "Grab", "Light Walk" and "Jump".
    static InputConfig Defaults();

    // Reads an override file: {"axes": [{"name": "Jump", "positive": "Space", ...}, ...]}. Every
    // name the file lists loses its current entries and gets the file's; other names keep theirs.
    // A faulty entry is reported (file, JSON path, value) and skipped; an unreadable or malformed
    // file changes nothing. Returns true when the file was read without faults.
    bool LoadOverrides(const std::string& path);
    // The same from text; `origin` names the source in messages.
    bool LoadOverridesFromText(std::string_view json, std::string_view origin);

    // Entries of `name`, in order; none for an unknown name.
    std::vector<const InputAxisSettings*> Find(std::string_view name) const;
    void Add(InputAxisSettings entry) { axes.push_back(std::move(entry)); }
    // Removes every entry of `name`.
    void Remove(std::string_view name);

    std::vector<InputAxisSettings> axes;

    friend bool operator==(const InputConfig&, const InputConfig&) = default;
};

}  // namespace engine
