/*
 * Feeds a bike's sound component with revs, gear, speed and wheel values, steps the world by
 * frames, and reads the result from its audio sources and from a backend that records what was
 * played. Recorded events add up from the set-up step onwards, so an expected count includes the
 * sounds of earlier frames in the same test.
 */
#include "game/vehicles/BikeAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureBackend.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The bike with its sound on the capture backend. The controller is switched off after set-up, so
// that the tests set the engine speed, gear, speed and wheel state the sound reads.
struct BikeAudioTest : VehicleFixture {
    BikeController* bike = nullptr;
    BikeAudio* audio = nullptr;
    CaptureBackend* capture = nullptr;

    BikeAudioTest() : VehicleFixture(AudioOutput::Record) {}

    void SetUpBike(bool stopController = true) {
        Ground();
        Scenario();
        bike = &Bike();
        audio = bike->GetSceneObject().GetComponent<BikeAudio>();
        // The cast gives null unless the recording backend was chosen, which the fixture's
        // constructor asks for.
        capture = dynamic_cast<CaptureBackend*>(&world.GetSystem<AudioSystem>()->Backend());
        ASSERT_NE(capture, nullptr);
        // The controller becomes ready during a step, so it has to run this one before it is
        // switched off. The start sound falls in the same step.
        world.Step(FRAME);
        ASSERT_TRUE(bike->Ready());
        if (stopController)
            bike->SetEnabled(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(FRAME);
    }
};

}  // namespace

TEST_F(BikeAudioTest, AtMaxEngineRpmTheIdleIsPitchedUpAndSilentAndTheHighRevsFull) {
    SetUpBike();
    struct Case {
        float rpmShare;
        float idlePitch, idleVolume, highPitch, highVolume;
    };
    // With s as the size of the rev share, the idle has pitch 1 + s and volume 1 - s, and the high
    // sound has s for both. The sign is dropped: -0.25 gives 1.25, 0.75, 0.25 and 0.25.
    for (const Case c :
         {Case{1.0f, 2.0f, 0.0f, 1.0f, 1.0f}, Case{0.5f, 1.5f, 0.5f, 0.5f, 0.5f},
          Case{-0.25f, 1.25f, 0.75f, 0.25f, 0.25f}, Case{0.0f, 1.0f, 1.0f, 0.0f, 0.0f}}) {
        bike->EngineRPM = bike->MaxEngineRPM * c.rpmShare;
        Frames(1);
        EXPECT_FLOAT_EQ(audio->engineSource->Pitch(), c.idlePitch) << c.rpmShare;
        EXPECT_FLOAT_EQ(audio->engineSource->Volume(), c.idleVolume) << c.rpmShare;
        EXPECT_FLOAT_EQ(audio->highRPMAudio->Pitch(), c.highPitch) << c.rpmShare;
        EXPECT_FLOAT_EQ(audio->highRPMAudio->Volume(), c.highVolume) << c.rpmShare;
    }
    EXPECT_TRUE(audio->highRPMAudio->Loop());
    EXPECT_FALSE(audio->skidSound->Loop());
}

TEST_F(BikeAudioTest, TheStartSoundPlaysAtOnceAndTheIdleLoopOneSecondLater) {
    SetUpBike();
    EXPECT_EQ(capture->Count(AudioEvent::Kind::OneShot, "Sounds/Bike/EngineStart"), 1u);
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/EngineIdle"), 0u);
    // 0.95 s after the start: still waiting.
    Frames(56);
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/EngineIdle"), 0u);
    EXPECT_FALSE(audio->highRPMAudio->IsPlaying());
    // Together with the 56 frames above this makes 61, about 1.02 s, just past the delay.
    Frames(5);
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/EngineIdle"), 1u);
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/EngineHighMix"), 1u);
    EXPECT_TRUE(audio->engineSource->IsPlaying());
    EXPECT_TRUE(audio->engineSource->Loop());
    EXPECT_TRUE(audio->highRPMAudio->IsPlaying());
}

TEST_F(BikeAudioTest, HoldingRRestartsTheEngineSoundAndTheIdleFollowsTheLastStartOnce) {
    SetUpBike();
    // More than a second, so the first idle loop is already playing and counted before the
    // restart.
    Frames(70);
    input->KeyDown(KeyCode::R);
    Frames(10);
    input->KeyUp(KeyCode::R);
    Frames(1);
    // One start sound from set-up and one for each of the ten frames the key was held.
    EXPECT_EQ(capture->Count(AudioEvent::Kind::OneShot, "Sounds/Bike/EngineStart"), 11u);
    EXPECT_FALSE(audio->engineSource->IsPlaying());
    Frames(70);
    // One idle for the first start and one for the whole hold: each new start puts the waiting
    // idle off, so ten restarts do not bring ten loops.
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/EngineIdle"), 2u);
}

TEST_F(BikeAudioTest, EveryGearChangeClicksOnceInTheFrameItHappens) {
    SetUpBike();
    Frames(3);
    const auto clicks = [&] {
        return capture->Count(AudioEvent::Kind::OneShot, "Sounds/Bike/GearChange");
    };
    EXPECT_EQ(clicks(), 0u);
    bike->CurrentGear = 1;
    Frames(1);
    EXPECT_EQ(clicks(), 1u);
    Frames(10);
    EXPECT_EQ(clicks(), 1u);
    // A jump from 1 to 3 is one change and gives one click; going down to 2 gives another. With
    // the first change that makes three.
    bike->CurrentGear = 3;
    Frames(1);
    bike->CurrentGear = 2;
    Frames(1);
    EXPECT_EQ(clicks(), 3u);
}

TEST_F(BikeAudioTest, ReleasingTheRearBrakeStopsTheSharedSkidSoundEvenWhileTheFrontBrakes) {
    SetUpBike();
    WheelCollider& rear = *bike->coll_rearWheel;
    WheelCollider& front = *bike->coll_frontWheel;
    // The curve is read, changed and written back whole, so its other values stay as they were.
    // Low sideways stiffness is what the sound takes for a rear skid, while the front skid follows
    // from brake torque.
    auto stiffness = [&](float s) {
        WheelFrictionCurve c = rear.SidewaysFriction();
        c.stiffness = s;
        rear.SetSidewaysFriction(c);
    };
    bike->bikeSpeed = 40.0f;
    stiffness(0.3f);
    Frames(1);
    EXPECT_TRUE(audio->isSkidingRear);
    EXPECT_TRUE(audio->skidSound->IsPlaying());
    front.SetBrakeTorque(bike->frontBrakePower);
    Frames(1);
    EXPECT_TRUE(audio->isSkidingFront);
    // Rear and front skids each start the same source, hence two plays.
    EXPECT_EQ(capture->Count(AudioEvent::Kind::Play, "Sounds/Bike/Skid"), 2u);
    // Rear brake released: grip back, and the one skid source stops.
    stiffness(1.0f);
    Frames(1);
    EXPECT_FALSE(audio->isSkidingRear);
    EXPECT_TRUE(audio->isSkidingFront);
    EXPECT_FALSE(audio->skidSound->IsPlaying());
    // Stopping ends every skid.
    bike->bikeSpeed = 0.5f;
    // The front brake torque is still on, so it is the low speed alone that ends the front skid.
    Frames(1);
    EXPECT_FALSE(audio->isSkidingFront);
}

TEST_F(BikeAudioTest, RidingWithTheControllerTheEngineFollowsTheRevs) {
    SetUpBike(false);
    hub->Vertical = 0.85f;
    world.Run(7.0f, FRAME);
    EXPECT_GT(bike->CurrentGear, 0);
    // Climbing from gear 0 one gear at a time takes at least as many clicks as the gear reached,
    // and shifts back down only add to the count.
    EXPECT_GE(capture->Count(AudioEvent::Kind::OneShot, "Sounds/Bike/GearChange"),
              static_cast<std::size_t>(bike->CurrentGear));
    EXPECT_GT(audio->highRPMAudio->Volume(), 0.2f);
    EXPECT_GT(audio->engineSource->Pitch(), 1.2f);
}
