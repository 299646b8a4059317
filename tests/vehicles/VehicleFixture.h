#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/audio/SoundBank.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/app/EngineSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/controlHub.h"

namespace tarnwick::test {

// The game's types and the vehicle templates in the global registry (copies of live objects, the
// skid marks, go through it), once per test program.
inline engine::TypeRegistry& VehicleRegistry() {
    static engine::TypeRegistry& registry = []() -> engine::TypeRegistry& {
        engine::TypeRegistry& r = engine::TypeRegistry::Global();
        if (!r.Find("BikeController")) {
            engine::RegisterEngineTypes(r);
            RegisterGameTypes(r);
            tarnwick::content::SoundBank::Build().RegisterAssets(r);
            VehicleTemplates::Register(r);
        }
        return r;
    }();
    return registry;
}

// A world with the engine's systems (audio on the capture backend), scripted input, flat ground
// and the "gameScenario" object with its controlHub. Frames of 0.02 s: one physics step each.
struct VehicleFixture : ::testing::Test {
    static constexpr float STEP = 0.02f;
    engine::World world;
    engine::ScriptedInputSource* input = nullptr;
    engine::SceneObject* scenario = nullptr;
    controlHub* hub = nullptr;

    explicit VehicleFixture(engine::AudioOutput audio = engine::AudioOutput::Record) {
        VehicleRegistry();
        engine::AddEngineSystems(world, audio);
        input = &world.GetSystem<engine::InputSystem>()->AddSource<engine::ScriptedInputSource>();
    }

    engine::BoxCollider& Ground(const engine::Quaternion& tilt = engine::Quaternion::identity) {
        auto& o = engine::SceneObject::Create("Ground");
        o.GetTransform().SetPositionAndRotation(tilt * engine::Vector3(0, -0.5f, 0), tilt);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize({400, 1, 400});
        return box;
    }
    controlHub& Scenario() {
        scenario = &engine::SceneObject::Create("gameScenario");
        hub = &scenario->AddComponent<controlHub>();
        return *hub;
    }
    engine::SceneObject& Spawn(const char* templateName, const engine::Vector3& position,
                               const engine::Quaternion& rotation = engine::Quaternion::identity) {
        const engine::AssetValue* asset = VehicleRegistry().FindGlobalAsset(templateName);
        EXPECT_NE(asset, nullptr) << templateName;
        auto tmpl = std::static_pointer_cast<engine::Template>(asset->asset);
        engine::SceneObject* o = tmpl->Instantiate(position, rotation);
        EXPECT_NE(o, nullptr);
        return *o;
    }
    // The bike on flat ground at the origin, facing +Z, its wheels just touching.
    BikeController& Bike(const engine::Vector3& position = {0.0f, 0.52f, 0.0f},
                         const engine::Quaternion& rotation = engine::Quaternion::identity) {
        return *Spawn("Motorbike", position, rotation).GetComponent<BikeController>();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(STEP);
    }
    void Run(float seconds) { world.Run(seconds, STEP); }
};

}  // namespace tarnwick::test
