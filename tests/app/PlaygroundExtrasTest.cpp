// The Playground's character extras as the game sets them up (PrepareGame, scenes/playground.json),
// headless: every surface sounds different, the player's IK looks where the camera looks, and the
// loose objects can be carried.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/GameSetup.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Terrain.h"
#include "game/character/CharacterGrabSystem.h"
#include "game/character/CharacterIKSystem.h"
#include "game/character/GrabObject.h"
#include "game/character/SimpleFootstepSystem.h"

namespace {

using engine::Vector3;
using Tarnwick::Runtime::SimpleFootstepSystem;
using Tarnwick::Utility::TerrainTextureDetector;

struct Playground {
    std::unique_ptr<engine::Application> app;
    engine::SceneObject* player = nullptr;

    Playground() {
        engine::ApplicationSettings s =
            engine::ApplicationSettings::Offscreen(64, 36, 1.0f / 30.0f);
        s.headless = true;
        app = std::make_unique<engine::Application>(s);
        std::string error;
        if (!app->Initialize(error) || !PrepareGame(app->GetWorld(), error)) {
            ADD_FAILURE() << error;
            return;
        }
        if (!app->GetWorld().Scenes().LoadSceneNow("Playground")) {
            ADD_FAILURE() << "the Playground did not load";
            return;
        }
        app->RunFrame();
        player = engine::World::Current().Find("Player");
    }
};

// The first step clip of the surface found straight below `at`, from 30 m up.
std::string StepClipBelow(const SimpleFootstepSystem& steps, Vector3 at) {
    const auto& p = steps.GetFootstepPropertyOfSurface({at.x, 30.0f, at.z}, Vector3::down, 60.0f);
    return p.IsEmpty() || p.GetStepSounds().empty() ? "" : p.GetStepSound(0)->Name();
}

TEST(PlaygroundExtrasTest, EverySurfaceSoundsDifferent) {
    Playground game;
    ASSERT_NE(game.player, nullptr);
    auto* steps = game.player->GetComponent<SimpleFootstepSystem>();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(steps->GetFootstepProperties(), nullptr);
    const TerrainTextureDetector& detector = steps->GetTerrainTextureDetector();
    ASSERT_EQ(detector.GetNumTextures(), 3);  // grass, sand, rock

    std::set<std::string> clips;
    // The floors beside the spawn point, by physics material.
    for (const char* floor : {"Extras/WoodDeck", "Extras/MetalPlate", "Extras/ConcreteSlab"}) {
        const Vector3 at = engine::World::Current().Find(floor)->GetTransform().Position();
        const std::string clip = StepClipBelow(*steps, at);
        EXPECT_FALSE(clip.empty()) << floor;
        clips.insert(clip);
    }
    // A spot of each terrain layer, by texture (found on the real splat map).
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        bool found = false;
        for (float x = -70.0f; x <= 70.0f && !found; x += 2.5f) {
            for (float z = -70.0f; z <= 70.0f && !found; z += 2.5f) {
                if (detector.GetActiveTextureId({x, 0, z}) != layer ||
                    !engine::World::Current().Find("Terrain"))
                    continue;
                // Away from the course pieces standing on the meadow.
                if (x > -35 && x < 35 && z > -15 && z < 35)
                    continue;
                const std::string clip = StepClipBelow(*steps, {x, 0, z});
                if (clip.empty())
                    continue;
                clips.insert(clip);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(clips.size(), 6u);  // wood, metal, concrete, grass, sand, rock
}

TEST(PlaygroundExtrasTest, TheHeadLooksWhereTheCameraLooksAndTheCratesCanBeCarried) {
    Playground game;
    ASSERT_NE(game.player, nullptr);
    auto* ik = game.player->GetComponent<Tarnwick::Runtime::CharacterIKSystem>();
    ASSERT_NE(ik, nullptr);
    ASSERT_NE(ik->GetLookTarget(), nullptr);
    EXPECT_EQ(ik->GetLookTarget()->GetParent(),
              &engine::World::Current().Find("Main Camera")->GetTransform());
    EXPECT_NE(ik->GetLeftFoot(), nullptr);

    auto* grab = game.player->GetComponent<Tarnwick::Runtime::CharacterGrabSystem>();
    ASSERT_NE(grab, nullptr);
    EXPECT_NE(grab->GetCharacterCamera(), nullptr);
    for (const char* path : {"Extras/LooseCrate1", "Extras/LooseCrate2", "Extras/LooseBarrel"}) {
        engine::SceneObject* object = engine::World::Current().Find(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_EQ(object->Layer(), 22) << path;
        EXPECT_TRUE(grab->GetMask().value & (1u << 22));
        auto* handle = object->GetComponent<Tarnwick::Runtime::GrabObject>();
        ASSERT_NE(handle, nullptr) << path;
        EXPECT_NE(handle->GetLeftHandIKTarget(), nullptr) << path;
        EXPECT_NE(handle->GetRightHandIKTarget(), nullptr) << path;
    }
}

}  // namespace
