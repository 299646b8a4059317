#pragma once
// A small world for the footstep components on the real physics engine and the capture audio
// backend: a flat terrain tagged "Terrain" painted grass (x < 0) and sand (x > 0), a wooden deck
// and a metal plate beside it (by physics material), and the course character with an audio
// source and the synthesised footstep clips as its surfaces.

#include <memory>
#include <string>

#include "content/audio/SoundBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureBackend.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"
#include "game/character/FootstepProperties.h"
#include "game/character/SimpleFootstepSystem.h"
#include "tests/character/CharacterCourse.h"

namespace footsteps {

using course::Vector3;
using tarnwick::content::SoundBank;
using tarnwick::content::Surface;
using Tarnwick::Runtime::FootstepProperties;
using Tarnwick::Runtime::FootstepProperty;

constexpr float TERRAIN_SIZE = 40.0f;  // m, centred on the origin
constexpr float DECK_X = 30.0f;        // wooden deck, off the terrain
constexpr float PLATE_X = 40.0f;       // metal plate
constexpr float PLAIN_X = 60.0f;       // a floor without a material
constexpr float DECK_TOP = 0.0f;       // all flush with the terrain
inline const Vector3 TERRAIN_CORNER{-20.0f, 0.0f, -20.0f};

inline const SoundBank& Bank() {
    static const SoundBank bank = SoundBank::Build();
    return bank;
}

inline std::shared_ptr<engine::Texture> MakeTexture(const std::string& name) {
    return std::make_shared<engine::Texture>(name, engine::Image(2, 2));
}

inline FootstepProperty MakeSurface(std::shared_ptr<engine::PhysicMaterial> material,
                                    std::shared_ptr<engine::Texture> texture, Surface sounds) {
    FootstepProperty::Clips steps;
    for (int v = 1; v <= SoundBank::FOOTSTEP_VARIANTS; ++v)
        steps.push_back(Bank().Get(SoundBank::FootstepName(sounds, v)));
    return FootstepProperty(std::move(material), std::move(texture), std::move(steps),
                            {Bank().Get(SoundBank::JumpName(sounds))},
                            {Bank().Get(SoundBank::LandName(sounds))});
}

struct FootstepRig : course::Rig {
    engine::AudioSystem& audio;
    std::shared_ptr<engine::TerrainData> terrainData = std::make_shared<engine::TerrainData>();
    std::shared_ptr<engine::Texture> grass = MakeTexture("grass");
    std::shared_ptr<engine::Texture> sand = MakeTexture("sand");
    std::shared_ptr<engine::PhysicMaterial> wood = std::make_shared<engine::PhysicMaterial>("Wood");
    std::shared_ptr<engine::PhysicMaterial> metal =
        std::make_shared<engine::PhysicMaterial>("Metal");
    std::shared_ptr<FootstepProperties> surfaces = std::make_shared<FootstepProperties>();
    engine::SceneObject* terrain = nullptr;

    // The capture backend (Record) writes down what was played; the silent one does not, for
    // counting allocations of the game code alone.
    explicit FootstepRig(Vector3 start, engine::AudioOutput output = engine::AudioOutput::Record)
        : Rig(start, course::LocomotionType::Free),
          audio(world.AddSystem<engine::AudioSystem>(output)) {
        engine::Scene& scene = world.Scenes().ActiveScene();
        // The course's ground gives way to the terrain, the deck, the plate and a plain floor
        // (no material, not terrain) beyond them.
        scene.Find("Ground")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        course::Box(scene, "Plain", {PLAIN_X, -0.5f, 0}, {10, 1, 40});
        course::Box(scene, "Deck", {DECK_X, DECK_TOP - 0.25f, 0}, {6, 0.5f, 40})
            .GetComponent<engine::BoxCollider>()
            ->SetSharedMaterial(wood);
        course::Box(scene, "Plate", {PLATE_X, DECK_TOP - 0.25f, 0}, {6, 0.5f, 40})
            .GetComponent<engine::BoxCollider>()
            ->SetSharedMaterial(metal);

        engine::TerrainData& d = *terrainData;
        d.size = {TERRAIN_SIZE, 10.0f, TERRAIN_SIZE};
        d.terrainLayers = {{grass, {4, 4}}, {sand, {4, 4}}, {MakeTexture("rock"), {4, 4}}};
        d.SetAlphamapResolution(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                d.SetAlphamap(x, y, 0, x < 2 ? 1.0f : 0.0f);
                d.SetAlphamap(x, y, 1, x < 2 ? 0.0f : 1.0f);
            }
        terrain = &scene.CreateObject("Terrain");
        terrain->SetTag("Terrain");
        terrain->GetTransform().SetPosition(TERRAIN_CORNER);
        terrain->AddComponent<engine::Terrain>().terrainData = terrainData;
        const int n = d.HeightmapResolution();
        terrain->AddComponent<engine::TerrainCollider>().SetHeights(n, n, d.Heights(), d.size);

        surfaces->SetProperties({MakeSurface(wood, nullptr, Surface::Wood),
                                 MakeSurface(metal, nullptr, Surface::Metal),
                                 MakeSurface(nullptr, grass, Surface::Grass),
                                 MakeSurface(nullptr, sand, Surface::Concrete)});
        source = &player->AddComponent<engine::AudioSource>();
        source->SetPlayOnCreate(false);
    }

    template <class T = Tarnwick::Runtime::SimpleFootstepSystem>
    T& AddFootsteps() {
        T& f = player->AddComponent<T>();
        f.SetFootstepProperties(surfaces);
        footstepSystem = &f;
        return f;
    }

    engine::CaptureBackend& Capture() const {
        return static_cast<engine::CaptureBackend&>(audio.Backend());
    }
    std::size_t Steps(Surface s) const {
        std::size_t n = 0;
        for (int v = 1; v <= SoundBank::FOOTSTEP_VARIANTS; ++v)
            n += Capture().Count(engine::AudioEvent::Kind::OneShot, SoundBank::FootstepName(s, v));
        return n;
    }
    std::size_t AllSteps() const {
        std::size_t n = 0;
        for (Surface s : tarnwick::content::SURFACES)
            n += Steps(s);
        return n;
    }
    std::size_t Jumps(Surface s) const {
        return Capture().Count(engine::AudioEvent::Kind::OneShot, SoundBank::JumpName(s));
    }
    std::size_t Lands(Surface s) const {
        return Capture().Count(engine::AudioEvent::Kind::OneShot, SoundBank::LandName(s));
    }

    engine::AudioSource* source = nullptr;
    Tarnwick::Runtime::SimpleFootstepSystem* footstepSystem = nullptr;
};

}  // namespace footsteps
