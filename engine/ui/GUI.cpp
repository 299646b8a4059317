/*
 * Immediate-mode drawing calls that queue commands on the active GuiSystem. Depth, color and font
 * size live in that system and are copied into each command as it is made, so a change affects
 * only later calls. With no active system the getters return defaults, the setters and drawing
 * calls do nothing, and Button reports no click.
 */
#include "engine/ui/GUI.h"

#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/GuiSystem.h"

namespace engine {

int GUI::Depth() {
    GuiSystem* g = GuiSystem::Active();
    return g ? g->depth : 0;
}

void GUI::SetDepth(int depth) {
    if (GuiSystem* g = GuiSystem::Active())
        g->depth = depth;
}

Color GUI::GetColor() {
    GuiSystem* g = GuiSystem::Active();
    return g ? g->color : Color::white;
}

void GUI::SetColor(const Color& color) {
    if (GuiSystem* g = GuiSystem::Active())
        g->color = color;
}

float GUI::FontSize() {
    GuiSystem* g = GuiSystem::Active();
    return g ? g->fontSize : 16.0f;
}

void GUI::SetFontSize(float points) {
    // Limits the size to 4 to 200 points, so the getter may return something other than what was
    // set.
    if (GuiSystem* g = GuiSystem::Active())
        g->fontSize = Mathf::Clamp(points, 4.0f, 200.0f);
}

bool GUI::InGuiPass() {
    return GuiSystem::Active() != nullptr;
}

namespace {
GuiSystem::Command Make(GuiSystem& g, GuiSystem::Command::Kind kind, const Rect& r) {
    GuiSystem::Command c;
    c.kind = kind;
    c.rect = r;
    c.color = g.color;
    c.depth = g.depth;
    c.fontSize = g.fontSize;
    return c;
}
}  // namespace

void GUI::Label(const Rect& position, std::string_view text) {
    if (GuiSystem* g = GuiSystem::Active())
        g->Add(Make(*g, GuiSystem::Command::Label, position), text);
}

void GUI::Box(const Rect& position, std::string_view text) {
    if (GuiSystem* g = GuiSystem::Active())
        g->Add(Make(*g, GuiSystem::Command::Box, position), text);
}

// Queues the button and reports the click in the same call, so callers have to call it in each
// pass where the button should show.
bool GUI::Button(const Rect& position, std::string_view text) {
    GuiSystem* g = GuiSystem::Active();
    if (!g)
        return false;
    GuiSystem::Command c = Make(*g, GuiSystem::Command::Button, position);
    c.hovered = g->MouseOver(position);
    c.held = g->PressedIn(position);
    g->Add(c, text);
    return g->ClickedIn(position);
}

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture,
                      ScaleMode scaleMode) {
    GuiSystem* g = GuiSystem::Active();
    if (!g || !texture || !g->Backend())
        return;
    GuiSystem::Command c = Make(*g, GuiSystem::Command::Texture, position);
    c.texture = g->Backend()->NativeTexture(*texture);
    // A zero handle means there is no native texture to draw, so no command is queued.
    if (c.texture == 0)
        return;
    // Textures sample their top row at v = 1; the GUI's y runs down.
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
    const float texAspect =
        static_cast<float>(texture->Width()) / static_cast<float>(Mathf::Max(texture->Height(), 1));
    const float rectAspect = position.width / Mathf::Max(position.height, 1e-3f);
    if (scaleMode == ScaleMode::ScaleToFit) {
        if (texAspect > rectAspect) {
            // Fits the width and centres vertically: a 200x100 texture in a 100x100 rectangle is
            // drawn 50 high, 25 below the top.
            const float h = position.width / texAspect;
            c.rect = Rect(position.x, position.y + (position.height - h) * 0.5f, position.width, h);
        } else {
            const float w = position.height * texAspect;
            c.rect = Rect(position.x + (position.width - w) * 0.5f, position.y, w, position.height);
        }
    } else if (scaleMode == ScaleMode::ScaleAndCrop) {
        if (texAspect > rectAspect) {
            // Crops the sides: the same 2:1 texture in a square keeps half its width, u from 0.25
            // to 0.75.
            const float keep = rectAspect / texAspect;
            u0 = (1.0f - keep) * 0.5f;
            u1 = 1.0f - u0;
        } else {
            // Crops top and bottom: a 100x200 texture in a square keeps v from 0.75 down to 0.25.
            const float keep = texAspect / rectAspect;
            v1 = (1.0f - keep) * 0.5f;
            v0 = 1.0f - v1;
        }
    }
    // Top-left corner first, then bottom-right. Any other scale mode arrives with the full range
    // and rectangle, which stretches the texture.
    c.uv[0] = u0;
    c.uv[1] = v0;
    c.uv[2] = u1;
    c.uv[3] = v1;
    g->Add(c, {});
}

}  // namespace engine
