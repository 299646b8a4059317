#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelHit.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class Transform;
}

class BikeController;

// Tyre marks: every physics step in which the rear wheel slides (rear brake) or the front wheel is
// braked hard, above 1 km/h and on the ground, a copy of the decal template is dropped at the
// contact, turned to look back at the previous mark. The first contact only seeds the chain; the
// last mark is shared by both wheels and kept between skids.
//
// The template is a scene object, best kept inactive (its SkidMarksDestr would otherwise remove
// it); each copy is made active.
class BikeSkid : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;
    engine::Ref<engine::Transform> skidMarkDecal;
    engine::WheelHit hit;
    engine::Vector3 skidMarkPos;
    engine::Quaternion rotationToLastSkidmark;
    engine::Vector3 lastSkidMarkPos;
    engine::Vector3 relativePos;

    void OnStart() override;
    void OnPhysicsStep() override;

    // Marks made since start.
    int MarksMade() const { return marksMade_; }

    static void Describe(engine::TypeBuilder<BikeSkid>& type);

private:
    int marksMade_ = 0;
    void PlaceMark(const engine::Vector3& contact, float scale);
};
