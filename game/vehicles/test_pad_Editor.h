#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class TextMesh;
class Transform;
}  // namespace engine

// One pad for trying the pad geometry with a mouse: while dragged (ondrag, bound like Pad's) the
// knob follows the pointer 0.3 m in front of the main camera, held within Radi of backPad; X, Y
// report the offset. onrelease puts the knob back.
class test_pad_Editor : public engine::Component {
public:
    engine::Ref<engine::Transform> topPad;   // knob
    engine::Ref<engine::Transform> backPad;  // pad centre
    engine::Vector3 initialPos;              // knob's rest local position, read at start
    float X = 0.0f;
    float Y = 0.0f;
    float Radi = 70.0f;
    engine::Ref<engine::TextMesh> txtG;  // debug label (optional)

    void OnStart() override;
    virtual void ondrag();
    virtual void onrelease();

    static void Describe(engine::TypeBuilder<test_pad_Editor>& type);

private:
    bool started_ = false;
    char buffer_[96] = {};
};
