#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class WheelCollider;
}

// Test drive for a four-wheeled body: Space starts both rear wheels turning with enginePower and
// nothing stops them again.
class carScript : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheelRR;
    engine::Ref<engine::WheelCollider> wheelRL;
    int enginePower = 0;  // N·m on each rear wheel

    void OnFrame() override;
    bool Going() const { return go; }

    static void Describe(engine::TypeBuilder<carScript>& type);

private:
    bool go = false;
};
