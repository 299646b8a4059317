/*
 * Gives the scene-file tests their component types and a fixture that loads scene text the way a
 * scene file is loaded. RegisterTestTypes describes the types to a registry under the names the
 * JSON uses. For each test the SceneFileTest constructor fills a new registry, installs the loader
 * in a new world and makes a folder. LoadScene then writes the text there and loads it, and Find
 * and Get look up the result.
 */
#pragma once
// Small components of every field kind, a registry holding them and a world with the scene-file
// loader installed, shared by the scene-file tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine::testing_scenefile {

// Registered by member name, so scenes write "Sprint" and not a number.
enum class Mode { Walk, Run, Sprint };

// The defaults matter to tests: a scene that sets only loop must leave speed at 2.
struct Settings {
    float speed = 2.0f;
    bool loop = false;
    bool operator==(const Settings&) const = default;
};

// A record holding a record and a list: records nest.
struct Stage {
    std::string title = "stage";
    Settings settings;
    std::vector<float> times;
    bool operator==(const Stage&) const = default;
};

// An asset kind with a field.
struct Surface {
    float friction = 0.6f;
    Mode mode = Mode::Walk;
};

// Not a component itself. It lets a Ref field, a path or a callback entry name an interface, which
// is then matched by a component that implements it.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float amount) = 0;
};

// Holds one field of each kind.
class Probe : public Component, public IDamageable {
public:
    // Many fields start at a value other than zero, so a field that a scene leaves out can be told
    // from one that was cleared.
    bool flag = false;
    int count = 3;
    float weight = 1.5f;
    std::string label = "probe";
    Mode mode = Mode::Run;
    Vector2 size{1.0f, 2.0f};
    Vector3 offset{0.0f, 1.0f, 0.0f};
    Quaternion turn = Quaternion::identity;
    Color tint = Color::white;
    // Layer 21 is the one the loader tests find under the name Player.
    LayerMask mask = LayerMask::Only(21);
    // References hold objects of the scene and read as empty once the object is destroyed. Scenes
    // write them as paths.
    Ref<SceneObject> other;
    Ref<IDamageable> victim;
    Ref<Transform> anchor;
    // Assets are shared by pointer and written in scenes by name, unlike `curve` below, which is
    // held by value.
    std::shared_ptr<AnimationCurve> curveAsset;
    std::shared_ptr<Template> spawn;
    AnimationCurve curve;
    Settings settings;
    std::vector<Settings> stages;
    std::vector<int> numbers;
    std::vector<Ref<SceneObject>> targets;
    Stage stage;
    // Lists of every other kind.
    std::vector<bool> flags;
    std::vector<float> weights;
    std::vector<std::string> labels;
    std::vector<Mode> modes;
    std::vector<Vector2> sizes;
    std::vector<Vector3> offsets;
    std::vector<Quaternion> turns;
    std::vector<Color> tints;
    std::vector<LayerMask> masks;
    std::vector<Ref<IDamageable>> victims;
    std::vector<std::shared_ptr<Surface>> surfaces;
    std::vector<std::shared_ptr<Template>> spawns;
    std::vector<AnimationCurve> curves;
    std::vector<Stage> stageList;
    std::vector<std::vector<int>> grid;
    std::vector<CallbackList> onSteps;
    std::shared_ptr<Surface> surface;
    CallbackList onHit;
    float health = 100.0f;
    // Counts OnCreate calls. It is not registered, so neither a scene file nor a copy can set it,
    // and tests can trust it to show how often this very component was activated.
    int created = 0;

    // Radius has a getter and a setter with different names, while rootMotion below overloads one
    // name for both. Together they cover the two ways to register a field through functions.
    float GetRadius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    bool RootMotion() const { return rootMotion_; }
    void RootMotion(bool on) { rootMotion_ = on; }
    void TakeDamage(float amount) override { health -= amount; }
    int Twice(int v) const { return 2 * v; }
    void OnCreate() override { ++created; }

private:
    float radius_ = 0.5f;
    bool rootMotion_ = true;
};

// A second type, to tell components apart in paths.
class Marker : public Component {
public:
    int id = 0;
};

// Each type is registered after those it names: Mode and Settings come before Stage, Surface and
// Probe. The strings are the names used in JSON, paths and fault messages, so changing one breaks
// the scenes and expected texts in the tests.
inline void RegisterTestTypes(TypeRegistry& reg) {
    reg.AddEnum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Sprint", Mode::Sprint}});
    reg.AddRecord<Settings>("Settings")
        .Field("speed", &Settings::speed)
        .Field("loop", &Settings::loop);
    reg.AddRecord<Stage>("Stage")
        .Field("title", &Stage::title)
        .Field("settings", &Stage::settings)
        .Field("times", &Stage::times);
    reg.AddInterface<IDamageable>("IDamageable").Method("TakeDamage", &IDamageable::TakeDamage);
    reg.AddAsset<Surface>("Surface")
        .Field("friction", &Surface::friction)
        .Field("mode", &Surface::mode);
    // Radius goes through functions, so its default is stated right after it and must match
    // radius_. The lambdas at the end take the Probe as first parameter and add methods the class
    // does not have; ClearOnHit replaces the list that may be running it.
    reg.Add<Probe>("Probe")
        .Implements("IDamageable")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("weight", &Probe::weight)
        .Field("label", &Probe::label)
        .Field("mode", &Probe::mode)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("mask", &Probe::mask)
        .Field("other", &Probe::other)
        .Field("victim", &Probe::victim)
        .Field("anchor", &Probe::anchor)
        .Field("curveAsset", &Probe::curveAsset)
        .Field("spawn", &Probe::spawn)
        .Field("curve", &Probe::curve)
        .Field("settings", &Probe::settings)
        .Field("stages", &Probe::stages)
        .Field("numbers", &Probe::numbers)
        .Field("targets", &Probe::targets)
        .Field("stage", &Probe::stage)
        .Field("flags", &Probe::flags)
        .Field("weights", &Probe::weights)
        .Field("labels", &Probe::labels)
        .Field("modes", &Probe::modes)
        .Field("sizes", &Probe::sizes)
        .Field("offsets", &Probe::offsets)
        .Field("turns", &Probe::turns)
        .Field("tints", &Probe::tints)
        .Field("masks", &Probe::masks)
        .Field("victims", &Probe::victims)
        .Field("surfaces", &Probe::surfaces)
        .Field("spawns", &Probe::spawns)
        .Field("curves", &Probe::curves)
        .Field("stageList", &Probe::stageList)
        .Field("grid", &Probe::grid)
        .Field("onSteps", &Probe::onSteps)
        .Field("surface", &Probe::surface)
        .Field("onHit", &Probe::onHit)
        .Field("health", &Probe::health)
        .Field("radius", &Probe::GetRadius, &Probe::SetRadius)
        .Default(0.5f)
        .Field("rootMotion", &Probe::RootMotion, &Probe::RootMotion)
        .Method("Twice", &Probe::Twice)
        .Method("Heal", [](Probe& p, float amount) { p.health += amount; })
        .Method("Hit", [](Probe& p) { p.onHit.Invoke(); })
        .Method("ClearOnHit", [](Probe& p) { p.onHit = CallbackList(); });
    reg.Add<Marker>("Marker").Field("id", &Marker::id);
}

// GoogleTest builds a new fixture for each test, so no scene, registered type or file passes from
// one test to the next through it.
class SceneFileTest : public ::testing::Test {
protected:
    World world;
    TypeRegistry registry;

    SceneFileTest() {
        RegisterCoreTypes(registry);
        RegisterTestTypes(registry);
        std::string error;
        // A constructor cannot use ASSERT, which returns from the function, so a failed install is
        // recorded and the test still runs.
        EXPECT_TRUE(SceneLoader::Install(world.Scenes(), registry, "", error)) << error;
        // The folder is named after the test. Tests in different suites that share a name would
        // share the folder, and one loader test spells this name out in a path.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("scenefile_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    // Runs before the members are destroyed, so the files go while the world still exists.
    ~SceneFileTest() override { std::filesystem::remove_all(dir_); }

    // Writes `text` to a file of the test's own folder; returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. A second write under the same name replaces the first.
        std::ofstream(path) << text;
        return path;
    }
    // Loads scene text through the scene manager (the game's path).
    bool LoadScene(const std::string& text, const std::string& name = "Test.json") {
        // The scene takes its name from the file, so "Small.json" loads as "Small". Template files
        // named in the text are found beside it when written with Write.
        return world.Scenes().LoadSceneNow(Write(name, text));
    }
    Scene& Active() { return world.Scenes().ActiveScene(); }
    SceneObject* Find(const std::string& path) { return Active().Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        // Null when the object is missing as well as when it lacks the component, so a test that
        // goes on to use the result should check it.
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace engine::testing_scenefile
