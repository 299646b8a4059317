/*
 * Simulates a motorbike on two wheel colliders and a rigid body. OnStart finds and checks the
 * parts and scales the torques; OnPhysicsStep then reads the control record and sets torques,
 * friction, steering and the centre of mass, while OnGUI draws the result. The CoM marker is
 * shared working state: steps move it, and the body feels the move only when ApplyCoM copies it.
 * The numbered steps overwrite one another's torques and marker positions, so their order decides
 * which one wins. A missing part switches the physics off through ready_.
 */
#include "game/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "game/vehicles/controlHub.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelCollider;

namespace {

constexpr const char* SCENARIO_OBJECT = "gameScenario";
constexpr const char* FRONT_WHEEL_NAME = "coll_front_wheel";
// Spring rate change per restoration call, N/m.
constexpr int SPRING_STEP = 500;
// Below this speed (km/h) with the rear brake held and no throttle the bike counts as parked.
constexpr float PARKED_SPEED = 1.0f;

// Reads the whole spring, changes the rate and writes it back, so the spring's other values
// survive.
void SetSpringRate(WheelCollider& wheel, float rate) {
    engine::JointSpring spring = wheel.SuspensionSpring();
    spring.spring = rate;
    wheel.SetSuspensionSpring(spring);
}

// Same read, change and write back as SetSpringRate: only the stiffness of the curve changes.
void SetSidewaysStiffness(WheelCollider& wheel, float stiffness) {
    engine::WheelFrictionCurve curve = wheel.SidewaysFriction();
    curve.stiffness = stiffness;
    wheel.SetSidewaysFriction(curve);
}

// Does nothing when the mesh, its renderer or its material is missing; Validate does not ask for
// the wheel meshes, so a bike can ride without them.
void Paint(const engine::Ref<engine::SceneObject>& mesh, const Color& color) {
    if (engine::SceneObject* object = mesh.Get()) {
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>();
            renderer && renderer->material)
            renderer->material->color = color;
    }
}

}  // namespace

// Turns tenths of km/h into km/h with one decimal: 123.4 becomes 12.3. Anything up to 0.5 tenths
// becomes exactly 0, which is what lets the standstill test for reverse succeed while the body
// still trembles a little.
float BikeController::RoundSpeed(float tenthsOfKmh) {
    // nearbyint rounds in the current mode, which is round-half-to-even unless someone changed it.
    return std::nearbyint(tenthsOfKmh) * 0.1f;
}

// Collects every missing part in one message, separated by "; ", and returns true when the text is
// empty. The caller must therefore pass an empty string.
bool BikeController::Validate(std::string& missing) const {
    auto need = [&missing](bool ok, const char* what) {
        if (ok)
            return;
        if (!missing.empty())
            missing += "; ";
        missing += what;
    };
    need(ctrlHub.Get() != nullptr, "no object named \"gameScenario\" in the scene");
    // Asked only when the hub object exists, so one missing object does not produce two
    // complaints.
    need(ctrlHub.Get() == nullptr || outsideControls.Get() != nullptr,
         "the \"gameScenario\" object has no controlHub");
    need(m_body.Get() != nullptr, "no RigidBody on the bike object");
    need(coll_frontWheel.Get() != nullptr, "coll_frontWheel (front wheel collider) is not set");
    need(coll_rearWheel.Get() != nullptr, "coll_rearWheel (rear wheel collider) is not set");
    need(CoM.Get() != nullptr, "CoM (centre-of-mass marker) is not set");
    need(!GearRatio.empty(), "GearRatio is empty");
    if (!GearRatio.empty() &&
        (CurrentGear < 0 || CurrentGear >= static_cast<int>(GearRatio.size()))) {
        if (!missing.empty())
            missing += "; ";
        missing += "CurrentGear " + std::to_string(CurrentGear) + " is outside GearRatio (0.." +
                   std::to_string(GearRatio.size() - 1) + ")";
    }
    return missing.empty();
}

// Clears ready_, so OnPhysicsStep returns at its first test from then on, and logs the reason
// once.
void BikeController::ReportFault(const std::string& missing) {
    ready_ = false;
    if (faultReported_)
        return;
    faultReported_ = true;
    engine::DebugLog::Error("BikeController on \"" + GetSceneObject().Path() +
                            "\" cannot ride: " + missing + "; the bike stays inert");
}

// Copies the marker's local position to the body. Moving the marker changes nothing in the physics
// until this runs.
void BikeController::ApplyCoM() {
    m_body->SetCenterOfMass(CoM->LocalPosition());
}

// A false flag leaves the wheel's colour as it is. When both rear flags are set, red is painted
// last and wins.
void BikeController::SetWheelColours(bool rearGreen, bool rearRed, bool frontRed) {
    if (rearGreen)
        Paint(meshRearWheel, Color::green);
    if (rearRed)
        Paint(meshRearWheel, Color::red);
    if (frontRed)
        Paint(meshFrontWheel, Color::red);
}

// The guard matters because the torques are multiplied in place: a second run would scale them
// again, frontBrakePower by 900 in all. It is set before validation, so a bike that failed the
// check is not tried again.
void BikeController::OnStart() {
    if (started_)
        return;
    started_ = true;
    // 1. The control record.
    if (engine::SceneObject* hub = engine::World::Current().Find(SCENARIO_OBJECT)) {
        ctrlHub.Reset(hub);
        outsideControls.Reset(hub->GetComponent<controlHub>());
    }
    m_body.Reset(GetSceneObject().GetComponent<engine::RigidBody>());
    std::string missing;
    if (!Validate(missing)) {
        ReportFault(missing);
        return;
    }
    ready_ = true;
    // 2. Moving the centre of mass must not change the inertia.
    const Vector3 inertia = m_body->InertiaTensor();
    ApplyCoM();
    m_body->SetInertiaTensor(inertia);
    // 3.
    Paint(meshFrontWheel, Color::black);
    Paint(meshRearWheel, Color::black);
    m_body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // 4. Scene values are per unit; the torques the wheels get are these multiples.
    frontBrakePower *= 30.0f;
    // From here on the fields hold the scaled values: a scene torque of 100 becomes 2000.
    // BikeAudio also compares against the scaled frontBrakePower.
    EngineTorque *= 20.0f;
    // 5.
    normalRearSuspSpring = static_cast<int>(coll_rearWheel->SuspensionSpring().spring);
    // The rates found at start are the targets to which the two restoration methods return; the
    // cast drops fractions.
    normalFrontSuspSpring = static_cast<int>(coll_frontWheel->SuspensionSpring().spring);
    // 6.
    baseDistance = coll_frontWheel->GetTransform().LocalPosition().z -
                   coll_rearWheel->GetTransform().LocalPosition().z;
}

// Runs the ride in numbered steps. Some results reach the body only in the next step: the rider's
// lean in tmpMassShift, for example, is set in step 13 and used by the throttle and brake steps of
// the following call.
void BikeController::OnPhysicsStep() {
    if (!ready_)
        return;
    // A scenario or the inspector may empty the gearbox or move the gear while riding.
    if (GearRatio.empty() || CurrentGear < 0 || CurrentGear >= static_cast<int>(GearRatio.size()) ||
        !outsideControls || !CoM || !m_body || !coll_frontWheel || !coll_rearWheel) {
        faultReported_ = false;
        std::string missing;
        Validate(missing);
        if (missing.empty())
            missing = "the \"gameScenario\" controlHub is gone";
        ReportFault(missing);
        return;
    }
    // Read-only view of the controls; the one write, in step 11, goes through outsideControls.
    const controlHub& ctrl = *outsideControls;
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    engine::RigidBody& body = *m_body;
    engine::Transform& marker = *CoM;
    engine::Transform& self = GetTransform();

    // 1. Engine speed and gearbox.
    EngineRPM = rear.Rpm() * GearRatio[static_cast<std::size_t>(CurrentGear)];
    // Past the redline the speed is pinned to MaxEngineRPM, which still meets the upshift test in
    // ShiftGears.
    if (EngineRPM > EngineRedline)
        EngineRPM = MaxEngineRPM;
    // EngineRPM is not recomputed after a shift, so it shows the old gear's speed until the next
    // step.
    ShiftGears();
    // 2.
    ESP = ctrl.ESPMode;
    // 3. Wheels.
    ApplyLocalPositionToVisuals(front);
    // Must run before step 4, which reads the mesh positions set here, and the front call before
    // step 9, which reads isFrontWheelInAir.
    ApplyLocalPositionToVisuals(rear);
    // 4. Suspension parts follow the wheels.
    engine::Transform* rearMesh =
        rear.GetTransform().ChildCount() > 0 ? rear.GetTransform().GetChild(0) : nullptr;
    engine::Transform* frontMesh =
        front.GetTransform().ChildCount() > 0 ? front.GetTransform().GetChild(0) : nullptr;
    // The mesh height becomes the arm's angle: at y = -0.05 the x angle is -0.05 * 100 - 8 = -13
    // degrees.
    if (rearPendulumn && rearMesh) {
        const Vector3 e = rearPendulumn->LocalEulerAngles();
        rearPendulumn->SetLocalEulerAngles({rearMesh->LocalPosition().y * 100.0f - 8.0f, e.y, e.z});
    }
    if (suspensionFront_down && frontMesh) {
        // With the mesh at y = -0.05 the fork part goes to -0.20 and the mesh moves by -(−0.20 +
        // 0.4) / 5 = -0.04 along z. The move does not add up over time, because step 3 places the
        // mesh anew each step.
        Vector3 p = suspensionFront_down->LocalPosition();
        p.y = frontMesh->LocalPosition().y - 0.15f;
        suspensionFront_down->SetLocalPosition(p);
        Vector3 m = frontMesh->LocalPosition();
        m.z += -(p.y + 0.4f) / 5.0f;
        frontMesh->SetLocalPosition(m);
    }
    // 5.
    Paint(meshFrontWheel, Color::black);
    // Black is the base colour of each step; the throttle and brake steps below paint over it, so
    // the colours show what acted in this step.
    Paint(meshRearWheel, Color::black);
    // 6. Air drag grows with speed; the angular drag keeps the bike from wobbling.
    const float speed = body.Velocity().Magnitude();
    // Skipped after a crash, so the low drags set in step 17 stay in force. At 21 m/s the drag is
    // 0.1 * airRes and the angular drag 8.05.
    if (!crashed) {
        body.SetDrag(speed / 210.0f * airRes);
        body.SetAngularDrag(speed / 20.0f + 7.0f);
    }
    // 7.
    bikeSpeed = RoundSpeed(speed * 3.6f * 10.0f);

    // The tests below take these angles as 0 to 360: a tilt of -20 degrees reads 340, so each
    // direction needs its own comparison.
    const Vector3 euler = self.LocalEulerAngles();
    const float roll = euler.z;
    const float pitch = euler.x;

    // 8. Throttle.
    if (crashed) {
        RearSuspensionRestoration();
    } else {
        // Ordinary throttle. Above 0.9 the block further down runs as well and replaces the torque
        // set here.
        if (ctrl.Vertical > 0.0f && !isReverseOn) {
            front.SetBrakeTorque(0.0f);
            rear.SetMotorTorque(EngineTorque * ctrl.Vertical);
            SetWheelColours(true, false, false);
            marker.SetLocalPosition({marker.LocalPosition().x, normalCoM, tmpMassShift});
            ApplyCoM();
        }
        // With a scaled EngineTorque of 2000 and full input the torque is -200 at rest and 0 at 4
        // km/h; above that it turns positive and works against the backward motion.
        if (ctrl.Vertical > 0.0f && isReverseOn) {
            // Negative at standstill, fading to zero as reverse speed builds.
            rear.SetMotorTorque(bikeSpeed * 50.0f - ctrl.Vertical * EngineTorque / 10.0f);
            SetWheelColours(true, false, false);
            marker.SetLocalPosition({marker.LocalPosition().x, normalCoM, tmpMassShift});
            ApplyCoM();
        }
        if (ctrl.Vertical > 0.9f && !isReverseOn) {
            // Full throttle: more torque, and the centre of mass goes back and down for a wheelie.
            front.SetBrakeTorque(0.0f);
            rear.SetMotorTorque(EngineTorque * 1.2f);
            SetWheelColours(true, false, false);
            // Replaces the smaller value from step 6, which resists rotation more strongly during
            // full throttle.
            body.SetAngularDrag(20.0f);
            if (!ESP) {
                Vector3 p = marker.LocalPosition();
                // With a wheelbase of 1.4 the shift is 2 - 1.4 / 1.4 = 1, so the marker goes 1 m
                // behind the rider's lean.
                p.z = tmpMassShift - (2.0f - baseDistance / 1.4f);
                float lean = 0.0f;
                if (roll < 70.0f)
                    lean = std::min(roll / 30.0f, 0.5f);
                else if (roll > 290.0f)
                    lean = std::min((360.0f - roll) / 30.0f, 0.5f);
                // Lean is not added to the drop; it only decides whether the drop jumps to its
                // limit. At 60 km/h, upright, the drop is 0.2; with a roll of 15 degrees lean is
                // 0.5, the sum 0.7 passes 0.5 and the drop becomes 0.5.
                const float drop = bikeSpeed / 300.0f + lean > 0.5f ? 0.5f : bikeSpeed / 300.0f;
                p.y = (baseDistance / 2.8f - 1.0f) - drop;
                marker.SetLocalPosition(p);
            }
            ApplyCoM();
            // At pitch 340 the spring gains 20 * 500 = 10000 N/m; the gain stops at 20000, reached
            // at 40 degrees nose up.
            if (pitch > 200.0f) {
                // Nose up: a stiffer rear spring keeps the wheelie from sitting the bike down.
                const float rate = std::min(normalRearSuspSpring + (360.0f - pitch) * 500.0f,
                                            normalRearSuspSpring + 20000.0f);
                SetSpringRate(rear, rate);
            }
        } else {
            // Without full throttle the extra rate gained in a wheelie is taken back a step at a
            // time.
            RearSuspensionRestoration();
        }
    }

    // 9. Front brake.
    if (!crashed && ctrl.Vertical < 0.0f && !isFrontWheelInAir) {
        // Vertical is negative here, so the torque is positive: -0.5 gives half of
        // frontBrakePower.
        front.SetBrakeTorque(-ctrl.Vertical * frontBrakePower);
        rear.SetMotorTorque(0.0f);
        if (!ESP) {
            Vector3 p = marker.LocalPosition();
            // The height builds up from step to step: a scaled frontBrakePower of 3000 adds 0.015
            // each time, or 0.0125 with the rear brake on, until the limit of -0.1. The forward
            // shift does not build up, because step 13 or 15 rewrites z in every step.
            if (bikeSpeed > 1.0f) {
                // Weight moves forward and up: a stoppie.
                p.y += frontBrakePower / 200000.0f + tmpMassShift / 50.0f -
                       (ctrl.rearBrakeOn ? 0.0025f : 0.0f);
                p.z += 0.05f;
            } else if ((roll < 45.0f || roll > 315.0f) && (pitch < 5.0f || pitch > 355.0f)) {
                p.y = normalCoM;
            }
            if (p.y >= -0.1f)
                p.y = -0.1f;
            // A heavier bike allows the centre of mass further forward: 220 kg gives 0.4 m.
            const float zLimit = body.Mass() / 1100.0f + 0.2f;
            if (p.z >= zLimit)
                p.z = zLimit;
            marker.SetLocalPosition(p);
        }
        ApplyCoM();
        SetWheelColours(false, false, true);
        // Tells FrontSuspensionRestoration that a braking has taken place; it acts on this in the
        // first step after the brake is released.
        forgeBlocked = true;
    } else {
        FrontSuspensionRestoration(0);
    }

    // 10. Rear brake: locks the rear and lets it slide out.
    if (!crashed && ctrl.rearBrakeOn) {
        rear.SetBrakeTorque(frontBrakePower * 0.5f);
        // With the nose more than 10 degrees up, braking the rear cancels the rearward shift of
        // the wheelie. The marker alone moves here; a later ApplyCoM passes it on.
        if (pitch > 180.0f && pitch < 350.0f) {
            Vector3 p = marker.LocalPosition();
            p.z = tmpMassShift;
            marker.SetLocalPosition(p);
        }
        SetSidewaysStiffness(front, 1.0f + 3.0f * tmpMassShift - 0.5f * stiffPowerGain);
        // At 50 km/h the gain grows by 0.02 per step up to 0.9 - 50 / 300 = 0.733. Rear stiffness
        // thus falls from 1 towards 0.267 and passes below 0.5, where BikeAudio starts its skid,
        // after about 26 steps.
        stiffPowerGain += 0.025f - bikeSpeed / 10000.0f;
        const float cap = 0.9f - bikeSpeed / 300.0f;
        if (stiffPowerGain > cap)
            stiffPowerGain = cap;
        SetSidewaysStiffness(rear, 1.0f - stiffPowerGain);
        SetWheelColours(false, true, false);
        // Parked on the rear brake: the front wheel is held too. A raycast bike on one locked
        // wheel creeps down a slope on its free front wheel, a centimetre or two in ten seconds.
        if (bikeSpeed < PARKED_SPEED && ctrl.Vertical == 0.0f)
            front.SetBrakeTorque(frontBrakePower * 0.5f);
    } else {
        rear.SetBrakeTorque(0.0f);
        // Grip returns gradually after release: a gain of 0.6 needs 12 steps to reach 0, and both
        // wheels share the same stiffness meanwhile.
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        SetSidewaysStiffness(rear, 1.0f - stiffPowerGain);
        SetSidewaysStiffness(front, 1.0f - stiffPowerGain);
    }

    // 11. Reverse only engages or releases at standstill; the request waits until then.
    if (!crashed && outsideControls->reverse && bikeSpeed <= 0.0f) {
        // Consumes the request. Left set, it would toggle the direction again in every step at
        // standstill.
        outsideControls->reverse = false;
        isReverseOn = !isReverseOn;
    }

    // 12. Steering, narrower with speed.
    tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
    // tempMaxWheelAngle is the full-lock angle at this speed; the input scales it, so a limit of
    // 30 degrees with input 0.5 steers 15.
    if (crashed || ctrl.Horizontal == 0.0f) {
        front.SetSteerAngle(0.0f);
    } else {
        front.SetSteerAngle(tempMaxWheelAngle * ctrl.Horizontal);
        if (steeringWheel) {
            const Quaternion frontRotation = front.GetTransform().Rotation();
            steeringWheel->SetRotation(
                frontRotation * Quaternion::Euler(0.0f, front.SteerAngle(), frontRotation.z));
        }
    }

    // 13. The rider's lean.
    if (ctrl.VerticalMassShift != 0.0f) {
        // A full input of 1 moves the centre of mass 0.08 m lengthwise; the sideways shift below
        // is smaller, 0.025 m. Running after the throttle and brake steps, this replaces the z
        // they chose.
        tmpMassShift = ctrl.VerticalMassShift / 12.5f;
        Vector3 p = marker.LocalPosition();
        p.z = tmpMassShift;
        marker.SetLocalPosition(p);
        ApplyCoM();
    }
    if (ctrl.HorizontalMassShift != 0.0f) {
        Vector3 p = marker.LocalPosition();
        p.x = ctrl.HorizontalMassShift / 40.0f;
        marker.SetLocalPosition(p);
        ApplyCoM();
    }

    // 14. Coasting (front braking with the front wheel in the air counts as coasting).
    if ((!crashed && ctrl.Vertical == 0.0f && !ctrl.rearBrakeOn) ||
        (ctrl.Vertical < 0.0f && isFrontWheelInAir)) {
        // Returns the marker to its normal height and releases both wheels, undoing torques left
        // from earlier steps.
        marker.SetLocalPosition({marker.LocalPosition().x, normalCoM, tmpMassShift});
        front.SetMotorTorque(0.0f);
        front.SetBrakeTorque(0.0f);
        rear.SetMotorTorque(0.0f);
        rear.SetBrakeTorque(0.0f);
        ApplyCoM();
    }

    // 15. Recentre (applied by the next step that applies).
    if (ctrl.VerticalMassShift == 0.0f) {
        // ApplyCoM is deliberately absent from this step: the body keeps the wheelie or stoppie
        // shift applied above, while the marker starts the next step from the centre. Applying it
        // here would cancel that shift at once.
        Vector3 p = marker.LocalPosition();
        p.z = 0.0f;
        marker.SetLocalPosition(p);
        // Clears the stored lean too; otherwise the next throttle or coasting step would put the
        // old shift back.
        tmpMassShift = 0.0f;
    }
    if (ctrl.HorizontalMassShift == 0.0f) {
        Vector3 p = marker.LocalPosition();
        p.x = 0.0f;
        marker.SetLocalPosition(p);
    }

    // 16. Restart: upright where it is (lifted 0.1 m per step held), or at the start point.
    if (ctrl.restartBike) {
        if (ctrl.fullRestartBike) {
            body.SetPosition({0.0f, 1.0f, -11.0f});
            body.SetRotation(Quaternion::identity);
        }
        // With crashed cleared, step 6 of the next call replaces the crash drags with the riding
        // ones.
        crashed = false;
        body.SetPosition(self.Position() + Vector3(0.0f, 0.1f, 0.0f));
        // Keeps the heading and drops roll and pitch, so the bike stands upright facing the same
        // way.
        body.SetRotation(Quaternion::Euler(0.0f, self.EulerAngles().y, 0.0f));
        // Without clearing both velocities the bike would carry its old motion into the restart.
        body.SetVelocity(Vector3::zero);
        body.SetAngularVelocity(Vector3::zero);
        // Also undoes the crash height of the marker; the ApplyCoM below hands it to the body.
        marker.SetLocalPosition({0.0f, normalCoM, 0.0f});
        front.SetMotorTorque(0.0f);
        front.SetBrakeTorque(0.0f);
        rear.SetMotorTorque(0.0f);
        rear.SetBrakeTorque(0.0f);
        ApplyCoM();
    }

    // 17. Crash: rolled or pitched into a band.
    const Vector3 now = self.LocalEulerAngles();
    // Both ends of each band count. With a roll band of 70 to 290, a lean of -80 degrees reads 280
    // and is a crash. A band whose first limit exceeds its second matches nothing.
    if ((crashAngle01 <= now.z && now.z <= crashAngle02) ||
        (crashAngle03 <= now.x && now.x <= crashAngle04)) {
        body.SetDrag(0.1f);
        body.SetAngularDrag(0.01f);
        // Stays set until a restart clears it, even if the bike rolls out of the band. The
        // throttle step may already have set a motor torque in this call, so step 18 removes it.
        crashed = true;
        marker.SetLocalPosition({0.0f, CoMWhenCrahsed, 0.0f});
        ApplyCoM();
    }
    // 18.
    if (crashed)
        rear.SetMotorTorque(0.0f);
}

// Picks a gear from the rear wheel's speed; the wheel must exist. At or above the maximum it takes
// the lowest index that brings the engine below it: with ratios {10, 6, 4}, a limit of 6000 and
// 700 wheel rpm, index 0 gives 7000 and index 1 gives 4200, so 1 is chosen. At or below the
// minimum it searches from the top index down for one above it. If no gear fits, as at standstill
// with a positive minimum, the gear stays.
void BikeController::ShiftGears() {
    const float rearRpm = coll_rearWheel->Rpm();
    const int gears = static_cast<int>(GearRatio.size());
    if (EngineRPM >= MaxEngineRPM) {
        for (int i = 0; i < gears; ++i) {
            if (rearRpm * GearRatio[static_cast<std::size_t>(i)] < MaxEngineRPM) {
                CurrentGear = i;
                break;
            }
        }
    }
    if (EngineRPM <= MinEngineRPM) {
        for (int j = gears - 1; j >= 0; --j) {
            if (rearRpm * GearRatio[static_cast<std::size_t>(j)] > MinEngineRPM) {
                CurrentGear = j;
                break;
            }
        }
    }
}

void BikeController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    engine::Transform& ct = collider.GetTransform();
    if (ct.ChildCount() == 0)
        return;
    engine::Transform& mesh = *ct.GetChild(0);
    wheelCCenter = ct.TransformPoint(collider.Center());
    const Vector3 up = ct.Up();
    bool inAir = false;
    if (engine::Physics::Raycast(wheelCCenter, -up, hit,
                                 collider.SuspensionDistance() + collider.Radius())) {
        mesh.SetPosition(hit.point + up * collider.Radius());
        inAir = false;
    } else {
        // No ground within reach: the wheel hangs at full suspension travel.
        mesh.SetPosition(wheelCCenter - up * collider.SuspensionDistance());
        inAir = true;
    }
    // The flag is matched by object name, so renaming the front collider's object would leave
    // isFrontWheelInAir at its last value.
    if (ct.GetSceneObject().Name() == FRONT_WHEEL_NAME)
        isFrontWheelInAir = inAir;
    // Spin about the axle; "steer - z" keeps the steer right when the read-back angles flip
    // (x past 90 reads as 180 - x with y and z turned by 180).
    const Vector3 e = mesh.LocalEulerAngles();
    mesh.SetLocalEulerAngles({e.x, collider.SteerAngle() - e.z, e.z});
    // Revolutions per minute become degrees for this step: 60 rpm over 0.02 s turns the mesh by
    // 7.2 degrees.
    mesh.Rotate(Vector3::right, collider.Rpm() / 60.0f * 360.0f * engine::Time::DeltaTime(),
                engine::Space::Self);
}

// Lowers the rear spring by one step per call while it is above the normal rate. The last step can
// end slightly below: with a normal rate of 20000, 20300 becomes 19800 and then stays.
void BikeController::RearSuspensionRestoration() {
    WheelCollider& rear = *coll_rearWheel;
    if (rear.SuspensionSpring().spring > static_cast<float>(normalRearSuspSpring))
        SetSpringRate(rear, rear.SuspensionSpring().spring - static_cast<float>(SPRING_STEP));
}

// On the first call after front braking the spring is set to sprWeakness; this call and the
// following ones raise it by one step each. From 0 a normal rate of 15000 takes 30 calls, and a
// rate that is no multiple of the step is overshot by less than one step.
void BikeController::FrontSuspensionRestoration(int sprWeakness) {
    WheelCollider& front = *coll_frontWheel;
    if (forgeBlocked) {
        SetSpringRate(front, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    if (front.SuspensionSpring().spring < static_cast<float>(normalFrontSuspSpring))
        SetSpringRate(front, front.SuspensionSpring().spring + static_cast<float>(SPRING_STEP));
}

// Draws the speed, gear and two indicator labels at fractions of the screen size. It does not test
// ready_, so a bike that cannot ride still shows its readings.
void BikeController::OnGUI() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Whole km/h, halves away from zero; no allocation (fixed buffers).
    std::snprintf(speedText_, sizeof speedText_, "%.0f", std::round(bikeSpeed));
    // CurrentGear is an index into GearRatio, so index 0 is shown as gear 1.
    std::snprintf(gearText_, sizeof gearText_, "%d", CurrentGear + 1);
    engine::GUI::SetColor(Color::black);
    engine::GUI::SetFontSize(40.0f);
    engine::GUI::Label({0.875f * w, 0.9f * h, 120.0f, 80.0f}, speedText_);
    engine::GUI::Label({0.76f * w, 0.88f * h, 60.0f, 80.0f}, gearText_);
    // Colour and font size hold for the labels that follow, so they are set again before each
    // differently styled label.
    engine::GUI::SetColor(ESP ? Color::green : Color::grey);
    engine::GUI::SetFontSize(22.0f);
    engine::GUI::Label({0.885f * w, 0.86f * h, 60.0f, 40.0f}, "ESP");
    engine::GUI::SetColor(isReverseOn ? Color::red : Color::grey);
    engine::GUI::SetFontSize(14.0f);
    engine::GUI::Label({0.885f * w, 0.96f * h, 60.0f, 40.0f}, "REAR");
}

// Registers the fields by name, apart from values such as ready_ and started_. Settings are mostly
// tuning values and part references, State is what the code works out while running.
void BikeController::Describe(engine::TypeBuilder<BikeController>& type) {
    type.Setting("coll_frontWheel", &BikeController::coll_frontWheel);
    type.Setting("coll_rearWheel", &BikeController::coll_rearWheel);
    type.Setting("meshFrontWheel", &BikeController::meshFrontWheel);
    type.Setting("meshRearWheel", &BikeController::meshRearWheel);
    type.State("isFrontWheelInAir", &BikeController::isFrontWheelInAir);
    type.State("stiffPowerGain", &BikeController::stiffPowerGain);
    type.State("tmpMassShift", &BikeController::tmpMassShift).Unit("m");
    type.State("crashed", &BikeController::crashed);
    type.Setting("crashAngle01", &BikeController::crashAngle01).Unit("deg").Range(0, 360);
    type.Setting("crashAngle02", &BikeController::crashAngle02).Unit("deg").Range(0, 360);
    type.Setting("crashAngle03", &BikeController::crashAngle03).Unit("deg").Range(0, 360);
    type.Setting("crashAngle04", &BikeController::crashAngle04).Unit("deg").Range(0, 360);
    type.Setting("CoM", &BikeController::CoM);
    type.Setting("normalCoM", &BikeController::normalCoM).Unit("m");
    type.Setting("CoMWhenCrahsed", &BikeController::CoMWhenCrahsed).Unit("m");
    type.Setting("rearPendulumn", &BikeController::rearPendulumn);
    type.Setting("steeringWheel", &BikeController::steeringWheel);
    type.Setting("suspensionFront_down", &BikeController::suspensionFront_down);
    type.State("normalFrontSuspSpring", &BikeController::normalFrontSuspSpring).Unit("N/m");
    type.State("normalRearSuspSpring", &BikeController::normalRearSuspSpring).Unit("N/m");
    type.State("forgeBlocked", &BikeController::forgeBlocked);
    type.State("baseDistance", &BikeController::baseDistance).Unit("m");
    type.Setting("wheelbarRestrictCurve", &BikeController::wheelbarRestrictCurve);
    type.State("tempMaxWheelAngle", &BikeController::tempMaxWheelAngle).Unit("deg");
    type.State("wheelCCenter", &BikeController::wheelCCenter);
    type.State("bikeSpeed", &BikeController::bikeSpeed).Unit("km/h");
    type.State("isReverseOn", &BikeController::isReverseOn);
    // This and EngineTorque are entered unscaled; OnStart multiplies them by 30 and 20, so values
    // read during a ride are larger than those in the scene.
    type.Setting("frontBrakePower", &BikeController::frontBrakePower).Unit("N*m");
    type.Setting("EngineTorque", &BikeController::EngineTorque).Unit("N*m");
    type.Setting("airRes", &BikeController::airRes);
    type.Setting("MaxEngineRPM", &BikeController::MaxEngineRPM).Unit("rpm");
    type.Setting("EngineRedline", &BikeController::EngineRedline).Unit("rpm");
    type.Setting("MinEngineRPM", &BikeController::MinEngineRPM).Unit("rpm");
    type.State("EngineRPM", &BikeController::EngineRPM).Unit("rpm");
    type.Setting("GearRatio", &BikeController::GearRatio);
    // A setting that the gearbox also changes during the ride; it must be a valid index into
    // GearRatio, which Validate checks.
    type.Setting("CurrentGear", &BikeController::CurrentGear);
    type.State("ctrlHub", &BikeController::ctrlHub);
    type.State("outsideControls", &BikeController::outsideControls);
    type.State("m_body", &BikeController::m_body);
    type.State("ESP", &BikeController::ESP);
    type.Method("ShiftGears", &BikeController::ShiftGears);
}
