#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class Transform;
}

// A thumb pad on the UI: the knob follows the pointer while the pad is dragged, held within Radi
// pixels of its rest position, and X, Y report the offset (each in [-1, 1], length <= 1). The
// scene's UI event bindings call ondrag() while dragged, onrelease() when let go, StartTimer() at
// press and StopTimer() at release. Positions are screen pixels (an overlay canvas's world space).
class Pad : public engine::Component {
public:
    engine::Ref<engine::Transform> topPad;  // the knob

private:
    engine::Vector3 initialPos;  // the knob's rest position, read when first enabled

public:
    float X = 0.0f;
    float Y = 0.0f;
    float Radi = 70.0f;  // px

private:
    float startTimer = 0.0f;  // s, clock times of the last press and release
    float stopTimer = 0.0f;

public:
    float trigTime = 0.0f;   // s: the longest press that counts as a tap
    bool triggered = false;  // the last press was a tap (nothing reads it yet)

    void OnStart() override;
    void OnFrame() override {}

    virtual void ondrag();
    virtual void onrelease();
    virtual void StartTimer();
    virtual void StopTimer();

    const engine::Vector3& InitialPos() const { return initialPos; }

    static void Describe(engine::TypeBuilder<Pad>& type);

private:
    bool started_ = false;
};
