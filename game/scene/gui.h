#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SkyMaterial.h"
#include "engine/scenefile/TypeRegistry.h"

// A day/night button in the corner of the screen. Pressed while it says "DAY" it shows the `mat`
// sky, dims the light of the object named "sun" to 0.1 and says "NIGHT"; pressed again it shows
// the `mat1` sky, switches the sun off and says "DAY".
class gui : public engine::Component {
public:
    std::shared_ptr<engine::SkyMaterial> mat;
    std::shared_ptr<engine::SkyMaterial> mat1;

    void OnGUI() override;
    // What a press does (also reachable without the GUI pass: scenarios, tests).
    void Toggle();
    const std::string& Label() const { return name; }

    static void Describe(engine::TypeBuilder<gui>& type);

private:
    std::string name = "DAY";

    static constexpr float SUN_DAY_INTENSITY = 0.1f;
    static constexpr float SUN_NIGHT_INTENSITY = 0.0f;
};
