#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class SceneObject;
class TextMesh;
class Transform;
}  // namespace engine

// Two thumb pads placed in the 3D view in front of the main camera, worked by up to 100 raw
// touches. A touch that begins on an object tagged "leftPad" or "rightPad" (with a collider) holds
// that pad until it ends: the knob follows the finger at depth distCam, held within Radi (world
// units) of the pad's fixed centre, and X_L, Y_L / X_R, Y_R report the offset. A finger that lands
// elsewhere and slides onto a pad moves nothing. When an earlier finger lifts, the later finger's
// pad moves down one slot with its touch index.
class MultiplePads : public engine::Component {
public:
    static constexpr int MAX_TOUCHES = 100;

    float X_R = 0.0f;
    float X_L = 0.0f;
    float Y_R = 0.0f;
    float Y_L = 0.0f;
    // Debug read-outs (optional): touch count, tag of the last grabbed object, last pad vector,
    // last ended touch.
    engine::Ref<engine::TextMesh> txt;
    engine::Ref<engine::TextMesh> txtS;
    engine::Ref<engine::TextMesh> txtG;
    engine::Ref<engine::TextMesh> txtE;
    // Depth of the pads in front of the camera: this object's local z, read when first enabled.
    float distCam = 0.0f;
    engine::Ref<engine::Transform> leftPad;  // the moving knobs
    engine::Ref<engine::Transform> rightPad;
    engine::Ref<engine::Transform> leftPad_Static;  // the pads' fixed centres
    engine::Ref<engine::Transform> rightPad_Static;
    float Radi = 0.0f;  // world units

    void OnStart() override;
    void OnFrame() override;

    // The object touch `slot` holds (null when none).
    engine::SceneObject* Grabbed(int slot) const;

    static void Describe(engine::TypeBuilder<MultiplePads>& type);

private:
    std::array<engine::Vector2, MAX_TOUCHES> initialTouchPos{};
    std::array<engine::Touch, MAX_TOUCHES> myTouch{};
    std::array<engine::Ref<engine::SceneObject>, MAX_TOUCHES> grabbed{};
    bool started_ = false;
    char buffer_[96] = {};

    // Moves one pad's knob towards the touch; returns false when nothing changed.
    void Drag(const engine::Vector2& screen, engine::Transform* knob, engine::Transform* centre,
              float& x, float& y, char prefix);
    static void Write(const engine::Ref<engine::TextMesh>& label, std::string_view text);
};
