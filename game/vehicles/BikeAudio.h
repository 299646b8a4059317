#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class AudioSource;
}

class BikeController;

// The motorbike's sound, next to BikeController and the object's own audio source: the start
// sound, then the idle loop (on the own source) cross-faded with a high-revs loop by engine speed,
// a click on every gear change, and one skid sound shared by a sliding rear and a hard-braked front
// wheel (the end of either skid stops it). Reads the controller only.
class BikeAudio : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;
    int lastGear = 0;
    engine::Ref<engine::AudioSource> highRPMAudio;  // added at start
    engine::Ref<engine::AudioSource> skidSound;     // added at start
    engine::AudioClipRef engineStartSound;
    engine::AudioClipRef gearingSound;
    engine::AudioClipRef IdleRPM;
    // Mixed by volume = engine rpm / max rpm: give it a clip recorded quieter than the idle one
    // so that it does not drown the rest at high revs.
    engine::AudioClipRef highRPM;
    engine::AudioClipRef skid;
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    engine::Ref<engine::AudioSource> engineSource;  // the object's first audio source

    void OnStart() override;
    void OnFrame() override;

    // One second after the start sound: the idle loop and the high-revs loop start.
    virtual engine::Routine playEngineWorkSound();

    static void Describe(engine::TypeBuilder<BikeAudio>& type);

private:
    engine::RoutineHandle workSound_;
    void StartEngine();
};
