#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SceneObject;

// The designer's tool window (F1): the object tree of the loaded scenes and, for the selected
// object, its name, tag, layer, active flag, transform and components with their fields, all
// editable while the game runs.
class Inspector {
public:
    // Draws the window inside the GUI pass; `open` is cleared when the user closes it.
    void Draw(bool* open);

    // The selected object, or null (selection survives by instance id: a destroyed object
    // simply deselects).
    SceneObject* Selected() const;
    void Select(SceneObject* object);

private:
    std::uint64_t selectedId_ = 0;
    std::string lastError_;  // the last refused edit, shown until dismissed
    void DrawTree(SceneObject& object);
    void DrawDetails(SceneObject& object);
};

}  // namespace engine
