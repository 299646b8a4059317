/*
 * Turns the state of the bike controller into sound. At start it collects or adds three audio
 * sources and schedules the idle and high-revs loops; each frame it then sets their mix from
 * engine speed and fires the gear and skid sounds on changes. The flags for gear and skids
 * remember the previous frame, so that a lasting condition does not restart its sound. The wheel
 * values it compares are the ones the controller wrote in its physics step.
 */
#include "game/vehicles/BikeAudio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/BikeController.h"

using engine::AudioSource;

namespace {

// Rear slides while the rear brake has taken most of its sideways grip.
constexpr float SLIDE_STIFFNESS = 0.5f;
// No skids below this speed, km/h.
constexpr float SKID_MIN_SPEED = 1.0f;

}  // namespace

void BikeAudio::OnStart() {
    engine::SceneObject& object = GetSceneObject();
    // The object's own source comes first: take it before adding ours.
    engineSource.Reset(object.GetComponent<AudioSource>());
    AudioSource& high = object.AddComponent<AudioSource>();
    high.SetLoop(true);
    high.SetPlayOnCreate(false);
    high.SetClip(highRPM);
    // Silent until OnFrame sets pitch and volume from the engine speed.
    high.SetPitch(0.0f);
    high.SetVolume(0.0f);
    highRPMAudio.Reset(&high);
    AudioSource& skidSource = object.AddComponent<AudioSource>();
    skidSource.SetLoop(false);
    skidSource.SetPlayOnCreate(false);
    skidSource.SetClip(skid);
    skidSource.SetPitch(1.0f);
    skidSource.SetVolume(1.0f);
    skidSound.Reset(&skidSource);
    linkToBike.Reset(object.GetComponent<BikeController>());
    StartEngine();
    // Starting from the current gear keeps the first frame from playing a gear click.
    if (linkToBike)
        lastGear = linkToBike->CurrentGear;
}

// Plays the start sound and schedules the loops. Without an engine source it returns at once, so
// the high-revs loop is not started either.
void BikeAudio::StartEngine() {
    if (!engineSource)
        return;
    if (engineStartSound)
        engineSource->PlayOneShot(engineStartSound);
    // One pending idle start: a restart held for many frames starts the idle once, a second
    // after the last start sound.
    if (workSound_.Valid())
        StopRoutine(workSound_);
    workSound_ = StartRoutine(playEngineWorkSound());
}

engine::Routine BikeAudio::playEngineWorkSound() {
    co_await engine::WaitForSeconds(1.0f);
    if (engineSource) {
        engineSource->SetClip(IdleRPM);
        engineSource->Play();
    }
    if (highRPMAudio)
        highRPMAudio->Play();
    // Forgets the handle of the routine that is ending, so a later StartEngine does not try to
    // stop it.
    workSound_ = {};
}

void BikeAudio::OnFrame() {
    BikeController* bike = linkToBike.Get();
    if (!bike)
        return;
    // 1. Cross-fade by engine speed.
    const float r =
        bike->MaxEngineRPM != 0.0f ? std::fabs(bike->EngineRPM / bike->MaxEngineRPM) : 0.0f;
    // At 3000 of 6000 rpm r is 0.5: idle plays at pitch 1.5 and volume 0.5, high revs at pitch 0.5
    // and volume 0.5. The absolute value above covers a wheel turning backwards.
    if (engineSource) {
        engineSource->SetPitch(r + 1.0f);
        engineSource->SetVolume(1.0f - r);
    }
    if (highRPMAudio) {
        highRPMAudio->SetPitch(r);
        highRPMAudio->SetVolume(r);
    }
    // 2. The keyboard restart key restarts the engine sound too.
    if (engine::Input::GetKey(engine::KeyCode::R) && engineSource) {
        // Ends the idle loop; the routine that StartEngine schedules plays it again a second
        // later.
        engineSource->Stop();
        engineSource->SetPitch(1.0f);
        StartEngine();
    }
    // 3.
    if (bike->CurrentGear != lastGear) {
        if (engineSource && gearingSound)
            engineSource->PlayOneShot(gearingSound);
        // Updated even without a clip or source, so a missed click is not played late.
        lastGear = bike->CurrentGear;
    }
    if (!skidSound || !bike->coll_rearWheel || !bike->coll_frontWheel)
        return;
    // 4. Rear slide.
    const float stiffness = bike->coll_rearWheel->SidewaysFriction().stiffness;
    // The flag lets Play run once per slide. The controller lowers this stiffness step by step
    // while the rear brake is held, so the sound begins some steps after the brake does.
    if (stiffness < SLIDE_STIFFNESS && !isSkidingRear && bike->bikeSpeed > SKID_MIN_SPEED) {
        skidSound->Play();
        isSkidingRear = true;
    } else if ((stiffness >= SLIDE_STIFFNESS && isSkidingRear) ||
               bike->bikeSpeed <= SKID_MIN_SPEED) {
        skidSound->Stop();
        isSkidingRear = false;
    }
    // 5. Front wheel braked hard.
    const float brake = bike->coll_frontWheel->BrakeTorque();
    // The controller sets this torque to the input times frontBrakePower, so an input of -0.9
    // stays below the limit and only full braking starts the skid.
    if (brake >= bike->frontBrakePower && !isSkidingFront && bike->bikeSpeed > SKID_MIN_SPEED) {
        skidSound->Play();
        isSkidingFront = true;
    } else if ((brake < bike->frontBrakePower && isSkidingFront) ||
               bike->bikeSpeed <= SKID_MIN_SPEED) {
        skidSound->Stop();
        isSkidingFront = false;
    }
}

void BikeAudio::Describe(engine::TypeBuilder<BikeAudio>& type) {
    type.State("linkToBike", &BikeAudio::linkToBike);
    type.State("lastGear", &BikeAudio::lastGear);
    type.State("highRPMAudio", &BikeAudio::highRPMAudio);
    type.State("skidSound", &BikeAudio::skidSound);
    type.Setting("engineStartSound", &BikeAudio::engineStartSound);
    type.Setting("gearingSound", &BikeAudio::gearingSound);
    type.Setting("IdleRPM", &BikeAudio::IdleRPM);
    type.Setting("highRPM", &BikeAudio::highRPM);
    type.Setting("skid", &BikeAudio::skid);
    type.State("isSkidingFront", &BikeAudio::isSkidingFront);
    type.State("isSkidingRear", &BikeAudio::isSkidingRear);
    type.State("engineSource", &BikeAudio::engineSource);
}
