#pragma once

namespace engine {
class TypeRegistry;
}

// The vehicles as scene files place them, made in code:
//   "Motorbike"    a ridden motorbike: frame, tank, seat, engine, exhaust, spoked wheels with
//                  tyres, swing arm, fork, handlebar, the centre-of-mass marker, sound, skid marks;
//                  BikeController tuned for wheelies, stoppies and crashes. Needs a "gameScenario"
//                  object with a controlHub in the scene.
//   "Helicopter"   cabin, tail boom and rotor, skids, a spinning main rotor; HeliMovement (pads
//                  set by the scene) with its rigid body.
//   "LandingPad"   a flat pad with a collider to land on.
//   "PadKnob"      a touch-pad part for MultiplePads: a disc with a collider, tagged by the scene.
// Also "Sounds/Bike/EngineHighMix": the high-revs loop at the level the bike mixes it at (it
// plays at full volume at maximum rpm), registered next to the synthesised clips.
class VehicleTemplates {
public:
    // After the sound bank (it derives the mixed clip from "Sounds/Bike/EngineHigh").
    static void Register(engine::TypeRegistry& registry);
};
