#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

// Click actions for UI buttons that load a level.
class ButtonNextLevel : public engine::Component {
public:
    // Loads the level of this build index (at the end of the frame).
    void NextLevelButton(int index);
    // Loads the level of this name.
    void NextLevelButton(const std::string& test);

    static void Describe(engine::TypeBuilder<ButtonNextLevel>& type);
};
