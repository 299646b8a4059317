#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/KeyValueStore.h"

namespace tarnwick::test {

// A real store file of its own per test, installed as the game's store; runs ("app starts")
// are Worlds made one after the other on the same file.
struct StoreFile {
    std::string path;
    std::unique_ptr<engine::KeyValueStore> previous;

    StoreFile() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "tarnwick-economy-tests";
        std::filesystem::create_directories(dir);
        path = (dir / (std::string(info->test_suite_name()) + "." + info->name() + ".db")).string();
        Remove();
        Reopen();
    }
    ~StoreFile() {
        engine::KeyValueStore::SetInstance(std::move(previous));
        Remove();
    }
    // Closes and opens the file again, as a restarted game does.
    void Reopen() {
        auto old = engine::KeyValueStore::SetInstance(engine::KeyValueStore::OpenFile(path));
        if (!previous)
            previous = std::move(old);
    }
    engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
    void Remove() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix, ec);
    }
};

constexpr float FRAME = 0.02f;  // one frame, one physics step

// A world with physics and a "player": a kinematic box that is moved by hand.
struct EconomyWorld {
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();

    void Run(float seconds) { world.Run(seconds, FRAME); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(FRAME);
    }
    engine::SceneObject& Mover(const std::string& name, const std::string& tag,
                               const engine::Vector3& at) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
        return o;
    }
    engine::SceneObject& Volume(const std::string& name, const engine::Vector3& at) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
        return o;
    }
};

}  // namespace tarnwick::test
