// The humanoid scene file run through the scenario runner as `tarnwick scenario` runs it: the
// character stands on the ground, walks on the stick, stops; the probes read its bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/humanoid/HumanoidTypes.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const char* const PLAYER = "Player.position";
const char* const STATE = "Player:Animator.currentState";
const char* const HIPS = "Player/Hips.position";
const char* const HEAD = "Player/Hips/Spine/Chest/Neck/Head.position";
const char* const LEFT_FOOT = "Player/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot.position";
const char* const RIGHT_FOOT = "Player/Hips/RightUpperLeg/RightLowerLeg/RightFoot.position";
const char* const LEFT_HAND =
    "Player/Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand.position";
const char* const HEAD_KINEMATIC = "Player/Hips/Spine/Chest/Neck/Head:RigidBody.isKinematic";
const char* const HEAD_TRIGGER = "Player/Hips/Spine/Chest/Neck/Head:Collider.isTrigger";

struct Vec {
    float x = 0, y = 0, z = 0;
};

Vec V(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

// Runs scenarios/humanoid-bones.json from the source tree, as the command line does from the
// repository root (scene files are named relative to it).
struct HumanoidBonesScenario : ::testing::Test {
    engine::TypeRegistry registry;
    std::ostringstream out, err;
    std::vector<json> samples;  // probe lines, in time order
    std::vector<json> others;   // call results, logs and the summary
    engine::ScenarioRunner::Result result;

    HumanoidBonesScenario() {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        content::RegisterHumanoidTypes(registry);
    }

    void Run() {
        const fs::path source = TARNWICK_SOURCE_DIR;
        const fs::path previous = fs::current_path();
        fs::current_path(source);
        engine::ScenarioRunner runner(registry);
        runner.SetWorldSetup([this, source](engine::World& world, std::string& error) {
            engine::AddEngineSystems(world, engine::AudioOutput::Silent);
            world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>());
            return engine::SceneLoader::Install(world.Scenes(), registry,
                                                (source / "scenes" / "build.json").string(), error);
        });
        runner.SetInputFactory([](engine::World& world) {
            return std::make_unique<engine::ScenarioScriptedInput>(world);
        });
        result = runner.RunFile("scenarios/humanoid-bones.json", out, err);
        fs::current_path(previous);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line);
            (j.contains("frame") && !j.contains("call") ? samples : others).push_back(j);
        }
    }

    // Probe lines with start <= t < end.
    std::vector<const json*> Between(float start, float end) const {
        std::vector<const json*> picked;
        for (const json& s : samples) {
            const float t = s.at("t").get<float>();
            if (t >= start - 1e-4f && t < end - 1e-4f)
                picked.push_back(&s);
        }
        return picked;
    }
};

TEST_F(HumanoidBonesScenario, StandsWalksAndStopsWithTheBonesWhereABodyHasThem) {
    Run();
    ASSERT_EQ(result.exitCode, engine::ScenarioRunner::EXIT_OK) << err.str();
    EXPECT_EQ(result.errors, 0) << out.str();
    EXPECT_EQ(result.warnings, 0) << out.str();
    ASSERT_EQ(samples.size(), 51u);  // t = 0, 0.1, ..., 5

    auto standing = [](const json& s, const char* when) {
        SCOPED_TRACE(std::string(when) + " t=" + s.at("t").dump());
        const Vec player = V(s.at(PLAYER));
        const Vec head = V(s.at(HEAD));
        const Vec hips = V(s.at(HIPS));
        // On the ground, upright: the head bone (where the skull sits on the neck) at about
        // 1.6 m, the hips at about 0.97 m, both ankles 0.1 m above the soles.
        EXPECT_NEAR(player.y, 0.0f, 0.02f);
        EXPECT_GT(head.y - player.y, 1.55f);
        EXPECT_LT(head.y - player.y, 1.70f);
        EXPECT_NEAR(hips.y - player.y, 0.97f, 0.03f);
        EXPECT_NEAR(head.z, player.z, 0.05f);
        for (const char* foot : {LEFT_FOOT, RIGHT_FOOT})
            EXPECT_NEAR(V(s.at(foot)).y - player.y, 0.10f, 0.015f) << foot;
        // The left hand hangs at the left side (-x), about hip high.
        const Vec hand = V(s.at(LEFT_HAND));
        EXPECT_LT(hand.x - player.x, -0.15f);
        EXPECT_GT(hand.y - player.y, 0.8f);
        EXPECT_LT(hand.y - player.y, 1.0f);
        EXPECT_EQ(s.at(STATE), "Locomotion");
    };
    for (const json* s : Between(0.3f, 1.6f))
        standing(*s, "before walking");
    for (const json* s : Between(4.6f, 5.1f))
        standing(*s, "after stopping");

    // Walking on the half stick: the controller feeds "Speed" 0.5; the body moves at walking
    // pace, one foot on the ground at a time, the feet taking turns in front, the head up.
    const std::vector<const json*> walking = Between(2.5f, 3.5f);
    ASSERT_EQ(walking.size(), 10u);
    float leftAhead = 0.0f, rightAhead = 0.0f, lift = 0.0f;
    for (const json* s : walking) {
        SCOPED_TRACE("walking t=" + s->at("t").dump());
        const Vec player = V(s->at(PLAYER));
        const Vec l = V(s->at(LEFT_FOOT));
        const Vec r = V(s->at(RIGHT_FOOT));
        const Vec head = V(s->at(HEAD));
        EXPECT_NEAR(player.y, 0.0f, 0.02f);
        EXPECT_NEAR(std::min(l.y, r.y) - player.y, 0.10f, 0.03f);
        lift = std::max(lift, std::max(l.y, r.y) - player.y);
        leftAhead = std::max(leftAhead, l.z - r.z);
        rightAhead = std::max(rightAhead, r.z - l.z);
        EXPECT_GT(head.y - player.y, 1.45f);
        EXPECT_NEAR(head.z, player.z, 0.2f);
        EXPECT_NEAR(V(s->at(HIPS)).z, player.z, 0.05f);
        EXPECT_EQ(s->at(STATE), "Locomotion");
    }
    EXPECT_GT(lift, 0.18f);
    EXPECT_GT(leftAhead, 0.3f);
    EXPECT_GT(rightAhead, 0.3f);
    const float pace = (V(walking.back()->at(PLAYER)).z - V(walking.front()->at(PLAYER)).z) / 0.9f;
    EXPECT_GT(pace, 1.0f);
    EXPECT_LT(pace, 1.6f);
    // The animator's humanoid bone lookup answers what the object path probes.
    const json* bone = nullptr;
    for (const json& o : others)
        if (o.value("call", "") == "Player:Animator.GetBonePosition")
            bone = &o;
    ASSERT_NE(bone, nullptr);
    const json* before = Between(0.95f, 1.05f).front();
    EXPECT_NEAR(V(bone->at("result")).y, V(before->at(HEAD)).y, 0.01f);
    EXPECT_NEAR(V(bone->at("result")).z, V(before->at(HEAD)).z, 0.01f);
    const json* speed = nullptr;
    for (const json& o : others)
        if (o.value("call", "") == "Player:Animator.GetFloat")
            speed = &o;
    ASSERT_NE(speed, nullptr);
    EXPECT_NEAR(speed->at("result").get<float>(), 0.5f, 0.01f);

    // The prepared ragdoll rides along: kinematic bodies with trigger colliders throughout.
    for (const json& s : samples) {
        EXPECT_EQ(s.at(HEAD_KINEMATIC), true);
        EXPECT_EQ(s.at(HEAD_TRIGGER), true);
    }
}

}  // namespace
