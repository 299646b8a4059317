/*
 * Draws one button whose caption doubles as the state: `name` is both what the button says and
 * what Toggle tests to choose the next sky and sun intensity.
 */
#include "game/scene/gui.h"

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "engine/ui/GUI.h"

void gui::OnGUI() {
    if (engine::GUI::Button(engine::Rect(10.0f, 10.0f, 150.0f, 100.0f), name))
        Toggle();
}

void gui::Toggle() {
    // Looked up on every press. A missing sky, material or sun skips just its own step, and the
    // caption still flips, so presses keep alternating.
    engine::Sky* sky = engine::FindObjectOfType<engine::Sky>();
    engine::Light* sun = engine::Light::FindOnObject("sun");
    if (name == "DAY") {
        if (sky && mat)
            sky->SetMaterial(*mat);
        name = "NIGHT";
        if (sun)
            sun->intensity = SUN_DAY_INTENSITY;
    } else {
        if (sky && mat1)
            sky->SetMaterial(*mat1);
        name = "DAY";
        if (sun)
            sun->intensity = SUN_NIGHT_INTENSITY;
    }
    engine::DebugLog::Info(mat ? mat->name : std::string("<no sky material>"));
}

void gui::Describe(engine::TypeBuilder<gui>& type) {
    type.Setting("mat", &gui::mat);
    type.Setting("mat1", &gui::mat1);
    type.State("name", &gui::name);
    type.Method("Toggle", &gui::Toggle);
}
