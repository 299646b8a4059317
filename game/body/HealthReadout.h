#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

class CharacterHealth;

// A small health readout in the immediate-mode GUI: "Здоровье: 75" in the top-left corner, red
// while the character is dead. For play-testing scenes; the game's own HUD may replace it.
class HealthReadout : public engine::Component {
public:
    void OnGUI() override;

    CharacterHealth* GetHealth() const { return health.Get(); }
    void SetHealth(CharacterHealth* value) { health.Reset(value); }

    static void Describe(engine::TypeBuilder<HealthReadout>& type);

private:
    engine::Ref<CharacterHealth> health;  // whose health is shown; none shows nothing
    // Text height as a share of the screen height (the readout keeps its place on any screen);
    // the corner sits one text height in from the top-left.
    float relativeSize = 0.04f;
    std::array<char, 48> text{};  // formatted in place: no allocation per frame
};

}  // namespace Tarnwick::Runtime
