/*
 * Formats the linked character's health into a member buffer and draws it over a box, with every
 * measure derived from one text height.
 */
#include "game/body/HealthReadout.h"

#include <cstdio>
#include <string_view>

#include "engine/render/Screen.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/GUI.h"
#include "game/body/CharacterHealth.h"

namespace Tarnwick::Runtime {

void HealthReadout::OnGUI() {
    const CharacterHealth* shown = health.Get();
    if (shown == nullptr)
        return;
    const int n = std::snprintf(text.data(), text.size(), "Здоровье: %d", shown->GetHealth());
    if (n <= 0)
        return;
    // snprintf returns the length it wanted to write, which may exceed the buffer; the view then
    // ends before the terminator.
    const std::string_view line(text.data(),
                                static_cast<std::size_t>(n) < text.size() ? n : text.size() - 1);
    // On a screen 1080 high, 0.04 gives 43.2, placing the text at 43.2, 25.92.
    const float size = relativeSize * static_cast<float>(engine::Screen::Height());
    const float x = size, y = size * 0.6f;
    engine::GUI::SetFontSize(size);
    engine::GUI::SetColor(shown->IsAlive() ? engine::Color(1, 1, 1, 1)
                                           : engine::Color(1, 0.3f, 0.3f, 1));
    // Drawn first so the text lies on top; 8.6 is the label's 8.0 plus 0.3 on either side.
    engine::GUI::Box(engine::Rect(x - size * 0.3f, y - size * 0.2f, size * 8.6f, size * 1.6f));
    engine::GUI::Label(engine::Rect(x, y, size * 8.0f, size * 1.3f), line);
}

void HealthReadout::Describe(engine::TypeBuilder<HealthReadout>& type) {
    type.Setting("health", &HealthReadout::health);
    type.Setting("relativeSize", &HealthReadout::relativeSize).Range(0.005, 0.5);
}

}  // namespace Tarnwick::Runtime
