#include "game/economy/ButtonNextLevel.h"

#include "engine/core/World.h"

void ButtonNextLevel::NextLevelButton(int index) {
    engine::World::Current().Scenes().LoadScene(index);
}

void ButtonNextLevel::NextLevelButton(const std::string& test) {
    engine::World::Current().Scenes().LoadScene(test);
}

void ButtonNextLevel::Describe(engine::TypeBuilder<ButtonNextLevel>& type) {
    // Registered names are unique, so the by-name form has a name of its own.
    type.Method("NextLevelButton",
                [](ButtonNextLevel& self, int index) { self.NextLevelButton(index); });
    type.Method("NextLevelButtonByName",
                [](ButtonNextLevel& self, std::string name) { self.NextLevelButton(name); });
}
