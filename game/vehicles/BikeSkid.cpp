/*
 * Lays a chain of decal copies where a wheel of the linked bike slides or brakes hard. Each
 * physics step reads the wheel colliders' state, and a wheel that passes its tests hands its
 * ground contact to PlaceMark, which turns the new copy towards the previous position and then
 * remembers its own. Both wheels share `hit` and that last position, with the rear handled first.
 */
#include "game/vehicles/BikeSkid.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenefile/Instantiate.h"
#include "game/vehicles/BikeController.h"

using engine::Vector3;

namespace {

constexpr float SLIDE_STIFFNESS = 0.5f;
constexpr float SKID_MIN_SPEED = 1.0f;  // km/h
constexpr float LIFT = 0.02f;           // m above the contact, against z-fighting
constexpr float REAR_SCALE = 1.0f;
constexpr float FRONT_SCALE = 0.6f;

}  // namespace

void BikeSkid::OnStart() {
    if (!linkToBike)
        linkToBike.Reset(GetSceneObject().GetComponent<BikeController>());
}

void BikeSkid::OnPhysicsStep() {
    BikeController* bike = linkToBike.Get();
    if (!bike || !skidMarkDecal || !bike->coll_rearWheel || !bike->coll_frontWheel)
        return;
    engine::WheelCollider& rear = *bike->coll_rearWheel;
    engine::WheelCollider& front = *bike->coll_frontWheel;
    // The ground query comes last, so `hit` is refilled only once grip and speed have passed, and
    // a wheel in the air leaves no mark.
    if (rear.SidewaysFriction().stiffness < SLIDE_STIFFNESS && bike->bikeSpeed > SKID_MIN_SPEED &&
        rear.GetGroundHit(hit))
        PlaceMark(hit.point, REAR_SCALE);
    if (front.BrakeTorque() >= bike->frontBrakePower && bike->bikeSpeed > SKID_MIN_SPEED &&
        front.GetGroundHit(hit))
        PlaceMark(hit.point, FRONT_SCALE);
}

void BikeSkid::PlaceMark(const Vector3& contact, float scale) {
    skidMarkPos = contact + Vector3(0.0f, LIFT, 0.0f);
    engine::Transform& decal = *skidMarkDecal;
    // Written to the template itself, so it has to come before Instantiate for the copy to take
    // it.
    decal.SetLocalScale({scale, scale, scale});
    // The zero vector stands for "no mark yet", as there is no direction to turn to.
    if (lastSkidMarkPos != Vector3::zero) {
        // From a last mark at z = 0 to a new one at z = 1 this gives (0, 0, -1), pointing back
        // along the track.
        relativePos = lastSkidMarkPos - skidMarkPos;
        rotationToLastSkidmark = engine::Quaternion::LookRotation(relativePos);
        if (engine::SceneObject* copy =
                engine::Instantiate(decal.GetSceneObject(), skidMarkPos, rotationToLastSkidmark)) {
            copy->SetActive(true);
            ++marksMade_;
        }
    }
    lastSkidMarkPos = skidMarkPos;
}

void BikeSkid::Describe(engine::TypeBuilder<BikeSkid>& type) {
    type.Setting("linkToBike", &BikeSkid::linkToBike);
    type.Setting("skidMarkDecal", &BikeSkid::skidMarkDecal);
    type.State("skidMarkPos", &BikeSkid::skidMarkPos);
    type.State("rotationToLastSkidmark", &BikeSkid::rotationToLastSkidmark);
    type.State("lastSkidMarkPos", &BikeSkid::lastSkidMarkPos);
    type.State("relativePos", &BikeSkid::relativePos);
}
