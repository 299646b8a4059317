#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class RigidBody;
class SceneObject;
class Transform;
class WheelCollider;
}  // namespace engine

class controlHub;

// A motorbike: a rigid body on two wheel colliders, driven from one physics-step routine. It reads
// its commands from the controlHub on the scene object named "gameScenario" and turns them into
// rear motor torque, brake torque on either wheel, a speed-limited steering angle, and moves of the
// body's centre of mass (instead of leaning forces). Wheel spring rates and sideways grip are
// retuned every step for wheelies, stoppies and rear slides. It also poses the visible wheels,
// fork, swing arm and handlebar, detects a crash from roll and pitch, restarts on command, runs an
// automatic gearbox (EngineRPM feeds BikeAudio) and draws a speed/gear readout.
//
// Local axes: x right, y up, z forward. Roll = local Euler z, pitch = local Euler x (nose up reads
// just below 360), both in [0, 360) degrees.
//
// Needs: the "gameScenario" object with a controlHub, both wheel colliders (the front one's object
// named "coll_front_wheel"), the CoM marker, a RigidBody on this object, a non-empty GearRatio with
// CurrentGear inside it. Without any of them the bike logs one error naming what is missing and
// stays inert. The swing arm, fork, handlebar and wheel meshes are optional.
class BikeController : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> coll_frontWheel;
    engine::Ref<engine::WheelCollider> coll_rearWheel;
    // Visible wheels with a MeshRenderer; their material colour shows the wheel's state (black
    // idle, rear green under throttle, red while a brake acts). Each bike needs its own materials.
    engine::Ref<engine::SceneObject> meshFrontWheel;
    engine::Ref<engine::SceneObject> meshRearWheel;

private:
    bool isFrontWheelInAir = true;
    // Loss of rear sideways grip built up while the rear brake is held (<= 0.9).
    float stiffPowerGain = 0.0f;
    // Forward/back mass shift of this step (VerticalMassShift / 12.5), metres.
    float tmpMassShift = 0.0f;

public:
    bool crashed = false;
    // Roll band that counts as a crash, degrees in [0, 360): crashAngle01 <= roll <= crashAngle02.
    float crashAngle01 = 0.0f;
    float crashAngle02 = 0.0f;
    // Pitch band that counts as a crash: crashAngle03 <= pitch <= crashAngle04.
    float crashAngle03 = 0.0f;
    float crashAngle04 = 0.0f;
    // Marker child of the bike; its local position becomes the body's centre of mass.
    engine::Ref<engine::Transform> CoM;
    // Marker local y when riding and after a crash, metres.
    float normalCoM = 0.0f;
    float CoMWhenCrahsed = 0.0f;
    engine::Ref<engine::Transform> rearPendulumn;         // swing arm
    engine::Ref<engine::Transform> steeringWheel;         // handlebar
    engine::Ref<engine::Transform> suspensionFront_down;  // lower, sliding part of the fork

private:
    int normalFrontSuspSpring = 0;  // N/m, read at start
    int normalRearSuspSpring = 0;
    bool forgeBlocked = true;   // a step with the front brake applied came last
    float baseDistance = 0.0f;  // wheelbase, metres

public:
    // Maximum steering angle (degrees) by speed (km/h).
    engine::AnimationCurve wheelbarRestrictCurve{engine::Keyframe(0.0f, 20.0f, 0.0f, 0.0f),
                                                 engine::Keyframe(100.0f, 1.0f, 0.0f, 0.0f)};

private:
    float tempMaxWheelAngle = 0.0f;
    engine::Vector3 wheelCCenter;
    engine::RaycastHit hit;

public:
    float bikeSpeed = 0.0f;  // km/h, rounded to 0.1
    bool isReverseOn = false;
    // N·m at full front brake; multiplied by 30 at start.
    float frontBrakePower = 0.0f;
    // Rear motor N·m per unit of throttle; multiplied by 20 at start.
    float EngineTorque = 0.0f;
    // Air resistance factor: drag per second = speed (m/s) / 210 x airRes.
    float airRes = 0.0f;
    // Gearbox thresholds, rpm: above EngineRedline the engine reads MaxEngineRPM and shifts up; at
    // or below MinEngineRPM it shifts down.
    float MaxEngineRPM = 0.0f;
    float EngineRedline = 0.0f;
    float MinEngineRPM = 0.0f;
    float EngineRPM = 0.0f;
    // Ratio per gear (engine rpm / rear wheel rpm), index 0 = first gear, falling.
    std::vector<float> GearRatio;
    int CurrentGear = 0;

private:
    engine::Ref<engine::SceneObject> ctrlHub;
    engine::Ref<controlHub> outsideControls;

public:
    engine::Ref<engine::RigidBody> m_body;

private:
    bool ESP = false;

public:
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnGUI() override;

    // Automatic gearbox from this step's EngineRPM and the live rear wheel rpm.
    virtual void ShiftGears();
    // Puts the wheel mesh (first child of the collider's object) on the ground and spins it.
    virtual void ApplyLocalPositionToVisuals(engine::WheelCollider& collider);
    // Rear spring back towards its normal rate, 500 N/m per call.
    virtual void RearSuspensionRestoration();
    // After a front-braking step the front spring drops to `sprWeakness` once, then rises back
    // by 500 N/m per call.
    virtual void FrontSuspensionRestoration(int sprWeakness);

    // |velocity| x 36 (tenths of km/h) rounded half to even, back in km/h: 122.5 -> 12.2.
    static float RoundSpeed(float tenthsOfKmh);
    // True when set-up found everything the bike needs.
    bool Ready() const { return ready_; }
    bool IsFrontWheelInAir() const { return isFrontWheelInAir; }
    float StiffPowerGain() const { return stiffPowerGain; }
    bool ESPOn() const { return ESP; }

    static void Describe(engine::TypeBuilder<BikeController>& type);

private:
    bool ready_ = false;
    bool faultReported_ = false;
    bool started_ = false;
    char speedText_[16] = {};
    char gearText_[16] = {};

    // Empty when the bike can ride, else what is missing ("; "-separated).
    bool Validate(std::string& missing) const;
    void ReportFault(const std::string& missing);
    // Rigid body centre of mass = marker local position.
    void ApplyCoM();
    void SetWheelColours(bool rearGreen, bool rearRed, bool frontRed);
};
