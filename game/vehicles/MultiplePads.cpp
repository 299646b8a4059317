/*
 * Finds by raycast which object each touch began on and turns that touch's movement into a knob
 * position and a pair of axes. OnFrame drives it: a beginning touch fills its slot in `grabbed`, a
 * moving one goes to Drag, and an ending one recentres the pad and empties the slot. `grabbed`
 * carries the hold from frame to frame and is indexed like the input's touches. OnStart has to run
 * first, because Drag projects touches at the depth stored there.
 */
#include "game/vehicles/MultiplePads.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// The pad objects in the scene must carry exactly these tags; nothing else tells OnFrame which pad
// was touched.
constexpr const char* LEFT_TAG = "leftPad";
constexpr const char* RIGHT_TAG = "rightPad";
}  // namespace

void MultiplePads::OnStart() {
    if (started_)
        return;
    started_ = true;
    distCam = GetTransform().LocalPosition().z;
    // This is set on Input as a whole, so it also affects other code that reads the mouse
    // position, such as Pad::ondrag.
    engine::Input::SetSimulateMouseWithTouches(true);
}

engine::SceneObject* MultiplePads::Grabbed(int slot) const {
    if (slot < 0 || slot >= MAX_TOUCHES)
        return nullptr;
    return grabbed[static_cast<std::size_t>(slot)].Get();
}

void MultiplePads::Write(const engine::Ref<engine::TextMesh>& label, std::string_view text) {
    // Assigning into the label's existing buffer: no allocation once it is long enough.
    if (engine::TextMesh* mesh = label.Get())
        mesh->text.assign(text.data(), text.size());
}

void MultiplePads::Drag(const Vector2& screen, engine::Transform* knob, engine::Transform* centre,
                        float& x, float& y, char prefix) {
    engine::Camera* camera = engine::Camera::Main();
    // The camera and the centre are required, and x and y keep their values without them. The knob
    // is optional: the axes update even when it is not set.
    if (!camera || !centre)
        return;
    const Vector3 p = camera->ScreenToWorldPoint({screen.x, screen.y, distCam});
    const Vector3 delta = p - centre->Position();
    // The depth difference does not count.
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    float z = 0.0f;
    // Inside the circle the axes are proportional: with Radi 2, an offset of (1, 0) gives x = 0.5.
    // Radi is above zero whenever this branch divides by it.
    if (d != 0.0f && d < Radi) {
        if (knob)
            knob->SetPosition(p);
        x = delta.x / Radi;
        y = delta.y / Radi;
        z = delta.z / Radi;
    } else if (d > Radi) {
        // Outside, the axes keep the direction at length 1. With Radi 2, an offset of (3, 4, 0)
        // has d = 5, so the axes are (0.6, 0.8) and the knob sits (1.2, 1.6) from the centre.
        if (knob)
            knob->SetPosition(centre->Position() + delta / d * Radi);
        x = delta.x / d;
        y = delta.y / d;
        z = delta.z / d;
    } else {
        return;
    }
    // z goes only into this read-out. Three %g values fit easily in the buffer, so the returned
    // length is the stored length; a negative result writes empty text.
    const int n =
        std::snprintf(buffer_, sizeof buffer_, "%c: x=%g y=%g z=%g", prefix, static_cast<double>(x),
                      static_cast<double>(y), static_cast<double>(z));
    Write(txtG, std::string_view(buffer_, static_cast<std::size_t>(n > 0 ? n : 0)));
}

void MultiplePads::OnFrame() {
    const int count = engine::Input::TouchCount();
    const int n = std::snprintf(buffer_, sizeof buffer_, "%d", count);
    Write(txt, std::string_view(buffer_, static_cast<std::size_t>(n > 0 ? n : 0)));
    // The count is written before this return, so the read-out can drop to 0.
    if (count == 0)
        return;
    engine::Camera* camera = engine::Camera::Main();
    for (int i = 0; i < count && i < MAX_TOUCHES; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        myTouch[slot] = engine::Input::GetTouch(i);
        const engine::Touch& touch = myTouch[slot];
        engine::RaycastHit hit;
        bool hitSomething = false;
        if (camera) {
            const engine::Ray ray =
                camera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
            hitSomething = engine::Physics::Raycast(ray, hit);
        }
        if (touch.phase == engine::TouchPhase::Began) {
            engine::Collider* collider = hitSomething ? hit.collider.Get() : nullptr;
            // Overwritten even when the ray hits nothing, so a new touch does not inherit what its
            // slot held before. Later phases use the slot and not the ray, so a finger can slide
            // off a pad and keep hold of it.
            grabbed[slot].Reset(collider ? &collider->GetSceneObject() : nullptr);
            initialTouchPos[slot] = touch.position;
            if (engine::SceneObject* g = grabbed[slot].Get())
                Write(txtS, g->Tag());
        }
        engine::SceneObject* held = grabbed[slot].Get();
        if (touch.phase == engine::TouchPhase::Moved && held) {
            // An object with any other tag is held too, but moves nothing.
            if (held->CompareTag(LEFT_TAG))
                Drag(touch.position, leftPad.Get(), leftPad_Static.Get(), X_L, Y_L, 'L');
            else if (held->CompareTag(RIGHT_TAG))
                Drag(touch.position, rightPad.Get(), rightPad_Static.Get(), X_R, Y_R, 'R');
        }
        if (touch.phase == engine::TouchPhase::Ended && held) {
            const int m = std::snprintf(buffer_, sizeof buffer_, "ended+%s", held->Tag().c_str());
            Write(txtE, std::string_view(buffer_, static_cast<std::size_t>(m > 0 ? m : 0)));
            if (held->CompareTag(LEFT_TAG)) {
                if (leftPad && leftPad_Static)
                    leftPad->SetPosition(leftPad_Static->Position());
                // Zeroed even when the knob cannot be moved; otherwise HeliMovement_MultiplePads
                // would go on reading the last deflection.
                X_L = 0.0f;
                Y_L = 0.0f;
            }
            if (held->CompareTag(RIGHT_TAG)) {
                if (rightPad && rightPad_Static)
                    rightPad->SetPosition(rightPad_Static->Position());
                X_R = 0.0f;
                Y_R = 0.0f;
            }
            // Emptied before the shift below, so the next pass can move its object down in the
            // same frame. With objects in slots 0, 1 and 2 and touch 0 ending, 1 moves to 0, then
            // 2 to 1.
            grabbed[slot].Reset();
        }
        // Touch indices shift down when an earlier finger lifts: the pad follows its finger.
        if (i > 0 && !grabbed[slot - 1] && grabbed[slot]) {
            grabbed[slot - 1] = grabbed[slot];
            grabbed[slot].Reset();
        }
    }
}

void MultiplePads::Describe(engine::TypeBuilder<MultiplePads>& type) {
    type.Setting("X_R", &MultiplePads::X_R).Range(-1, 1);
    type.Setting("X_L", &MultiplePads::X_L).Range(-1, 1);
    type.Setting("Y_R", &MultiplePads::Y_R).Range(-1, 1);
    type.Setting("Y_L", &MultiplePads::Y_L).Range(-1, 1);
    type.Setting("txt", &MultiplePads::txt);
    type.Setting("txtS", &MultiplePads::txtS);
    type.Setting("txtG", &MultiplePads::txtG);
    type.Setting("txtE", &MultiplePads::txtE);
    type.State("distCam", &MultiplePads::distCam).Unit("m");
    type.Setting("leftPad", &MultiplePads::leftPad);
    type.Setting("rightPad", &MultiplePads::rightPad);
    type.Setting("leftPad_Static", &MultiplePads::leftPad_Static);
    type.Setting("rightPad_Static", &MultiplePads::rightPad_Static);
    type.Setting("Radi", &MultiplePads::Radi);
}
