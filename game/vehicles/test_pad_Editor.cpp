/*
 * Turns a mouse drag into a knob position and a normalised offset. OnStart stores the rest
 * position, ondrag moves the knob and updates X, Y and the label, and onrelease undoes the move.
 */
#include "game/vehicles/test_pad_Editor.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

using engine::Vector3;

namespace {
constexpr float PAD_DEPTH = 0.3f;  // m in front of the camera
}

void test_pad_Editor::OnStart() {
    // A second start during a drag would otherwise store the dragged position as the rest
    // position.
    if (started_)
        return;
    started_ = true;
    if (topPad)
        initialPos = topPad->LocalPosition();
}

void test_pad_Editor::ondrag() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !topPad || !backPad)
        return;
    const Vector3 mouse = engine::Input::MousePosition();
    const Vector3 p = camera->ScreenToWorldPoint({mouse.x, mouse.y, PAD_DEPTH});
    topPad->SetPosition(p);
    const Vector3 delta = p - backPad->Position();
    // Depth is left out, so only the x and y offset counts against Radi.
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    float z = 0.0f;
    // Inside the circle the offset is a fraction of Radi: 35 across with Radi 70 gives X = 0.5.
    if (d != 0.0f && d < Radi) {
        X = delta.x / Radi;
        Y = delta.y / Radi;
        z = delta.z / Radi;
    } else if (d > Radi) {
        // Outside, the knob is pulled back to the rim. An offset of (60, 80) has d = 100, so the
        // knob sits at (42, 56) from the centre and X, Y are 0.6, 0.8.
        topPad->SetPosition(backPad->Position() + delta / d * Radi);
        X = delta.x / d;
        Y = delta.y / d;
        z = delta.z / d;
    } else {
        return;
    }
    if (engine::TextMesh* label = txtG.Get()) {
        // A float printed with %g takes at most 12 characters, so the text always fits buffer_ and
        // n is its true length.
        const int n =
            std::snprintf(buffer_, sizeof buffer_, "R: x=%g y=%g z=%g", static_cast<double>(X),
                          static_cast<double>(Y), static_cast<double>(z));
        label->text.assign(buffer_, static_cast<std::size_t>(n > 0 ? n : 0));
    }
}

void test_pad_Editor::onrelease() {
    if (topPad)
        topPad->SetLocalPosition(initialPos);
    X = 0.0f;
    Y = 0.0f;
}

void test_pad_Editor::Describe(engine::TypeBuilder<test_pad_Editor>& type) {
    type.Setting("topPad", &test_pad_Editor::topPad);
    type.Setting("backPad", &test_pad_Editor::backPad);
    type.State("initialPos", &test_pad_Editor::initialPos);
    type.State("X", &test_pad_Editor::X);
    type.State("Y", &test_pad_Editor::Y);
    type.Setting("Radi", &test_pad_Editor::Radi);
    type.Setting("txtG", &test_pad_Editor::txtG);
    type.Method("ondrag", &test_pad_Editor::ondrag);
    type.Method("onrelease", &test_pad_Editor::onrelease);
}
