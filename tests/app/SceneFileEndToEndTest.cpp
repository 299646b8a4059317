// Scene files with the game's own types: the complete example of docs/scene-format.md loads and
// runs, and a scene file's values round-trip through a scenario run (loaded, probed, set, probed
// again), with a template instantiated on the way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/audio/SoundBank.h"
#include "content/humanoid/HumanoidTypes.h"
#include "content/render/ProceduralTextures.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/CallbackList.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/camera/TPCamera.h"
#include "game/character/TPController.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// A fresh folder under the temporary directory, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp replaces the six X's in place with a unique ending and creates the folder, so
        // the pattern has to be a writable string, not a temporary or a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scenefile-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // Creates missing parent folders first, so a name such as "templates/Lamp.json" works. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // the path is returned.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
};

// The indented block that follows the line "`name`:" in a Markdown file, unindented.
std::string DocumentedBlock(const std::string& markdown, const std::string& name) {
    // Two flags drive the scan: found is set by the heading line, inside by the first indented
    // line after it. Prose and blank lines between the two are skipped. Without the heading, or
    // without a block after it, the result is empty, which the caller treats as a failure.
    std::istringstream lines(markdown);
    std::string line, block;
    bool found = false, inside = false;
    while (std::getline(lines, line)) {
        if (!found) {
            found = line == "`" + name + "`:";
            continue;
        }
        // A blank line does not end the block, since JSON in the document may contain some; it is
        // kept only once the block has begun.
        if (line.empty()) {
            if (inside)
                block += "\n";
            continue;
        }
        // Searching backwards from position 0 can match only at the start of the line, so this
        // asks whether the line begins with four spaces. The first unindented line after the block
        // ends it; before the block it is passed over.
        if (line.rfind("    ", 0) != 0) {
            if (inside)
                break;
            continue;
        }
        inside = true;
        block += line.substr(4) + "\n";
    }
    return block;
}

// JSON values equal up to float rounding (rotations come back through quaternions).
bool Near(const Json& a, const Json& b) {
    // Numbers are compared before types, because JSON keeps integers and floats as different
    // types: an expected 4 has to match a probed 4.0. The tolerance is absolute, 0.001.
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= 1e-3;
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i]))
                return false;
        }
        return true;
    }
    // The sizes are already known to be equal, so finding every key of a in b proves that both
    // have the same keys.
    if (a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key) || !Near(value, b[key]))
                return false;
        }
        return true;
    }
    // Strings, booleans and null have to match exactly.
    return a == b;
}

// The engine's headless frame loop, as `tarnwick scenario` runs it.
void AddHeadlessSystems(World& world) {
    AddEngineSystems(world, AudioOutput::Silent);
    world.AddSystem<RenderSystem>(std::make_unique<NullRenderBackend>());
}

// The documented example uses the game's types, its procedural textures and sounds and the
// humanoid generator.
TEST(SceneFileEndToEndTest, TheDocumentedCompleteExampleLoadsAndRuns) {
    std::ifstream doc(std::string(TARNWICK_SOURCE_DIR) + "/docs/scene-format.md");
    ASSERT_TRUE(doc) << "docs/scene-format.md is missing";
    const std::string markdown((std::istreambuf_iterator<char>(doc)), {});
    TempFolder folder;
    // The files keep the relative paths they have under scenes/ in the document, so references
    // between them resolve in the temporary folder too. An edit to a heading or to the indentation
    // there makes this loop fail.
    for (const char* file : {"build.json", "templates/Lamp.json", "Courtyard.json"}) {
        const std::string block = DocumentedBlock(markdown, std::string("scenes/") + file);
        ASSERT_FALSE(block.empty()) << "no block for scenes/" << file << " in the document";
        folder.Write(file, block);
    }

    // All types and assets that the documented scene names must be registered before the scene is
    // loaded. The registry is declared ahead of the world, so it is destroyed after it.
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    content::RegisterHumanoidTypes(registry);
    ProceduralTextures::Register(registry);
    tarnwick::content::SoundBank::Build().RegisterAssets(registry);
    World world;
    AddHeadlessSystems(world);
    std::string error;
    ASSERT_TRUE(SceneLoader::Install(world.Scenes(), registry,
                                     (folder.path / "build.json").string(), error))
        << error;

    // Capturing starts before the load, so the error count at the end covers loading as well as
    // the frames.
    LogCapture log;
    ASSERT_TRUE(world.Scenes().LoadSceneNow(0))
        << (log.Lines().empty() ? std::string("no message") : log.Lines()[0].text);
    Scene& scene = world.Scenes().ActiveScene();
    EXPECT_EQ(scene.Name(), "Courtyard");
    EXPECT_EQ(scene.Settings().LayerIndex("Ground"), 8);

    // Template copies placed by the scene, one of them changed.
    SceneObject* crate1 = scene.Find("Crate 1");
    SceneObject* crate2 = scene.Find("Crate 2");
    ASSERT_TRUE(crate1 && crate2);
    EXPECT_EQ(crate1->GetComponent<RigidBody>()->Mass(), 8.0f);
    EXPECT_EQ(crate2->GetComponent<RigidBody>()->Mass(), 3.0f);
    EXPECT_EQ(crate1->Tag(), "Crate");
    EXPECT_EQ(crate1->Layer(), 22);
    // The template of its own file, with its child and its own material.
    SceneObject* bulb = scene.Find("Lamp Post/Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(bulb->GetComponent<Light>()->type, LightType::Point);
    // The content generator's controller configured by the file and found by the camera.
    auto* controller = scene.Find("Player")->GetComponent<Tarnwick::Runtime::TPController>();
    ASSERT_NE(controller, nullptr);
    // Layers 0 and 8 give 1 + 256 = 257. Bit 8 is the "Ground" layer checked above, so the mask
    // depends on the scene's layer settings.
    EXPECT_EQ(controller->GetGroundLayer().value, (1u << 0) | (1u << 8));
    EXPECT_EQ(controller->GetFreeSpeed().sprint, 6.0f);
    auto* camera = scene.Find("Main Camera")->GetComponent<Tarnwick::Runtime::TPCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTargetController(), controller);
    AudioSource* generator = scene.Find("Generator")->GetComponent<AudioSource>();
    ASSERT_TRUE(generator->Clip());
    EXPECT_EQ(generator->Clip()->Name(), "Sounds/Bike/EngineIdle");

    // Half a second of game time, enough for the components to run their updates and not just
    // load.
    for (int frame = 0; frame < 30; ++frame)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u)
        << (log.Lines().empty() ? std::string() : log.Lines()[0].text);
}

enum class Stance { Up, Down };

// A record nested in a component. Fields missing from the JSON keep their value: the file gives
// angle and stops, so clicks loads as the default 2, and setting only {"clicks": 5} later leaves
// angle at 30 and the stops as they were.
struct Detent {
    float angle = 15.0f;
    int clicks = 2;
    std::vector<Vector3> stops;
};

// A designer's switch holding one field of each kind; pulling it runs its callback list,
// SpawnAt makes a copy of its template.
struct Lever : Component {
    bool locked = false;
    int pulls = 0;
    float force = 1.0f;
    std::string label;
    Stance stance = Stance::Up;
    Vector2 grip;
    Vector3 axis;
    Quaternion tilt = Quaternion::identity;
    Color tint = Color::white;
    LayerMask hits;
    Ref<SceneObject> partner;
    Ref<RigidBody> body;
    std::shared_ptr<PhysicMaterial> material;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const AudioClip> clack;
    std::shared_ptr<Template> spawn;
    AnimationCurve response;
    Detent detent;
    std::vector<Stance> history;
    CallbackList onPull;

    // Counts before invoking, so a callback that reads pulls already sees this pull included.
    void Pull() {
        ++pulls;
        onPull.Invoke();
    }
    // Does nothing while no template is assigned. The copy is placed without rotation, so a
    // child's offset simply adds to the position.
    void SpawnAt(Vector3 position) {
        if (spawn)
            spawn->Instantiate(position, Quaternion::identity);
    }
};

// The strings given here are the names that scene files, probes and scenario events use, so they
// have to agree with FIELDS, OTHERS and the JSON below. Renaming a C++ member changes nothing
// there, but renaming a string does. Only the methods listed can be called from a scenario by
// name.
void RegisterLever(TypeRegistry& registry) {
    registry.AddEnum<Stance>("Stance", {{"Up", Stance::Up}, {"Down", Stance::Down}});
    registry.AddRecord<Detent>("Detent")
        .Field("angle", &Detent::angle)
        .Field("clicks", &Detent::clicks)
        .Field("stops", &Detent::stops);
    registry.Add<Lever>("Lever")
        .Field("locked", &Lever::locked)
        .Field("pulls", &Lever::pulls)
        .Field("force", &Lever::force)
        .Field("label", &Lever::label)
        .Field("stance", &Lever::stance)
        .Field("grip", &Lever::grip)
        .Field("axis", &Lever::axis)
        .Field("tilt", &Lever::tilt)
        .Field("tint", &Lever::tint)
        .Field("hits", &Lever::hits)
        .Field("partner", &Lever::partner)
        .Field("body", &Lever::body)
        .Field("material", &Lever::material)
        .Field("texture", &Lever::texture)
        .Field("clack", &Lever::clack)
        .Field("spawn", &Lever::spawn)
        .Field("response", &Lever::response)
        .Field("detent", &Lever::detent)
        .Field("history", &Lever::history)
        .Field("onPull", &Lever::onPull)
        .Method("Pull", &Lever::Pull)
        .Method("SpawnAt", &Lever::SpawnAt);
}

// Every field of the switch: as the scene file writes it, as a probe reads it back after
// loading, the value a scenario sets (empty: not set) and the probe after that.
struct FieldCase {
    // The field name is used twice: as a key in the scene file and, after "Switch:Lever.", as the
    // probe and set path. The other four members are JSON text; file and set are pasted unparsed
    // into larger documents, so strings carry their own quotes.
    const char* field;
    const char* file;
    const char* loaded;
    const char* set;
    // Empty means the value must still be the one in loaded.
    const char* after;
};
// The loaded text often differs from the file text because a probe reads back a normal form. For
// hits, "Ground" is layer 8, which is 256, and the remaining 2097152 is bit 21 for "Player",
// together 2097408. Likewise "#00FF00" reads back as four numbers, "@Placed" as the body found on
// that object, and "Ease" as the curve's keys with the omitted numbers as 0.
const FieldCase FIELDS[] = {
    {"locked", "true", "true", "false", "false"},
    {"force", "2.5", "2.5", "4", "4.0"},
    {"label", R"("main")", R"("main")", R"("Привет \"all\"")", R"("Привет \"all\"")"},
    {"stance", R"("Down")", R"("Down")", R"("Up")", R"("Up")"},
    {"grip", "[0.5, 1]", "[0.5, 1.0]", "[2, 3]", "[2.0, 3.0]"},
    {"axis", "[0, 0, 1]", "[0.0, 0.0, 1.0]", "[1, 0, 0]", "[1.0, 0.0, 0.0]"},
    {"tilt", "[0, 90, 0]", "[0.0, 90.0, 0.0]", "[10, 20, 30]", "[10.0, 20.0, 30.0]"},
    {"tint", "[1, 0.5, 0, 1]", "[1.0, 0.5, 0.0, 1.0]", R"("#00FF00")", "[0.0, 1.0, 0.0, 1.0]"},
    {"hits", R"(["Ground", "Player"])", "2097408", "5", "5"},
    {"partner", R"("@Door")", R"("@Door")", R"("@Door/Light")", R"("@Door/Light")"},
    {"body", R"("@Placed:RigidBody")", R"("@Placed:RigidBody")", R"("@Placed")",
     R"("@Placed:RigidBody")"},
    {"material", R"("Grip")", R"("Grip")", R"("Slick")", R"("Slick")"},
    {"texture", R"("White")", R"("White")", "null", "null"},
    {"spawn", R"("Crate")", R"("Crate")", R"("Crate")",
     R"("Crate")"},  // the file's template, by name
    {"clack", R"("Clack")", R"("Clack")", "null", "null"},
    {"response", "\"Ease\"", "[[0, 0, 0, 0], [1, 1, 0, 0]]", "[[0, 1], [2, 3, 0.5, 0.5]]",
     "[[0, 1, 0, 0], [2, 3, 0.5, 0.5]]"},
    {"detent", R"({"angle": 30, "stops": [[0, 0, 0], [0, 1, 0]]})",
     R"({"angle": 30, "clicks": 2, "stops": [[0, 0, 0], [0, 1, 0]]})", R"({"clicks": 5})",
     R"({"angle": 30, "clicks": 5, "stops": [[0, 0, 0], [0, 1, 0]]})"},
    {"history", R"(["Up", "Down"])", R"(["Up", "Down"])", "[]", "[]"},
    {"onPull",
     R"([{"target": "@Door", "method": "SetActive", "arg": false},
         {"target": "@Door/Light", "method": "SetActive", "arg": true}])",
     R"([{"target": "@Door", "method": "SetActive", "arg": false},
         {"target": "@Door/Light", "method": "SetActive", "arg": true}])",
     "", ""},
};

// Probes of other objects: before the events and after them.
struct OtherCase {
    // Here the whole probe path is written out, unlike the bare field name in FieldCase.
    const char* probe;
    const char* loaded;
    const char* after;
};
// A probe of an object that does not exist yet reads null, as Crate does until SpawnAt runs.
// References inside a template follow the copy: "@Crate/Lid" reads as "@Placed/Lid" in the placed
// copy. The spawned lid is at 5 + 0.5 = 5.5, and the crate is still at height 5 when sampled
// because its body is kinematic and does not fall.
const OtherCase OTHERS[] = {
    {"Switch:Lever.pulls", "0", "1"},
    {"Door.active", "true", "false"},  // by the callback list
    {"Door/Light.active", "false", "true"},
    {"Placed:RigidBody.mass", "4.0", "4.0"},
    {"Placed:BoxCollider.sharedMaterial", R"("Grip")", R"("Grip")"},
    {"Placed:Lever.partner", R"("@Placed/Lid")", R"("@Placed/Lid")"},
    {"Placed:Lever.label", R"("crate")", R"("crate")"},
    // The copy made by SpawnAt refers to its own parts.
    {"Crate.position", "null", "[0.0, 5.0, 0.0]"},
    {"Crate:Lever.partner", "null", R"("@Crate/Lid")"},
    {"Crate:Lever.body", "null", R"("@Crate:RigidBody")"},
    {"Crate/Lid.position", "null", "[0.0, 5.5, 0.0]"},
};

// Builds a scene file and a scenario from the two tables, runs them, and compares the samples
// taken before and after the events with the same tables. A new field needs a member in Lever, a
// line in RegisterLever and a row in FIELDS.
TEST(SceneFileEndToEndTest, ASceneFileRoundTripsItsValuesThroughAScenarioRun) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterLever(registry);
    // A short clip made in memory, 441 samples at 44100 per second or 0.01 s, so no sound file is
    // needed. The cast removes const for registration; the Lever field still holds the clip as
    // const.
    registry.AddGlobalAsset("Clack", std::const_pointer_cast<AudioClip>(AudioClip::Create(
                                         "Clack", std::vector<float>(441, 0.25f), 44100)));

    std::string switchFields;
    // Joins the rows as "name": value pairs. The separator goes in front of every pair but the
    // first, since JSON allows no trailing comma.
    for (const FieldCase& c : FIELDS)
        switchFields +=
            std::string(switchFields.empty() ? "" : ",\n") + "\"" + c.field + "\": " + c.file;
    // The folder must outlive the run below, because the scenario refers to the scene by its path
    // there.
    TempFolder folder;
    const std::string scene = folder.Write("Workshop.json", R"({
      "settings": {"layers": {"8": "Ground"}},
      "assets": {
        "Grip": {"type": "PhysicMaterial", "fields": {"dynamicFriction": 0.25, "frictionCombine": "Minimum"}},
        "Slick": {"type": "PhysicMaterial", "fields": {"dynamicFriction": 0.02}},
        "Ease": {"type": "AnimationCurve", "keys": [[0, 0], [1, 1]]}
      },
      "templates": {
        "Crate": {"name": "Crate", "components": [
            {"type": "BoxCollider", "fields": {"sharedMaterial": "Grip"}},
            {"type": "RigidBody", "fields": {"mass": 4, "isKinematic": true}},
            {"type": "Lever", "fields": {"label": "crate", "partner": "@Crate/Lid", "body": "@Crate"}}],
          "children": [{"name": "Lid", "transform": {"position": [0, 0.5, 0]}}]}
      },
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "sharedMaterial": "Grip"}}]},
        {"name": "Placed", "template": "Crate", "transform": {"position": [2, 1, 0]}},
        {"name": "Door", "children": [{"name": "Light", "active": false}]},
        {"name": "Switch", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "Lever", "fields": {)" + switchFields +
                                                                R"(}}]}
      ]
    })");

    std::string events, probes;
    for (const FieldCase& c : FIELDS) {
        const std::string probe = std::string("Switch:Lever.") + c.field;
        probes += std::string(probes.empty() ? "" : ", ") + "\"" + probe + "\"";
        // A row without a value to set adds no event. onPull is such a row, so Pull later runs the
        // callback list exactly as the file gave it.
        if (*c.set)
            events += R"({"t": 0.5, "set": ")" + probe + R"(", "value": )" + c.set + "},\n";
    }
    // The loop above has already added probes, so a leading comma is right for every entry here.
    for (const OtherCase& c : OTHERS)
        probes += std::string(", \"") + c.probe + "\"";
    // Each set event ends in a comma, so these two calls can follow directly and the last one
    // closes the list without a comma. args is a list of arguments, hence the double brackets: one
    // argument, the vector [0, 5, 0].
    events += R"({"t": 0.5, "call": "Switch:Lever.Pull"},
                 {"t": 0.5, "call": "Switch:Lever.SpawnAt", "args": [[0, 5, 0]]})";
    // With frames of 0.5 s, a duration of 1 s and a sample every 1 s, the events at 0.5 fall
    // between the only two samples.
    const std::string scenario = R"({"scene": ")" + scene + R"(", "frameDelta": 0.5,
        "fixedDelta": 0.02, "duration": 1, "every": 1, "events": [)" +
                                 events + R"(], "probes": [)" + probes + "]}";

    ScenarioRunner runner(registry);
    // The registry is captured by reference and must stay alive through RunText. The systems are
    // added before the loader is installed, and the loader's result and error text go back to the
    // runner.
    runner.SetWorldSetup([&registry](World& world, std::string& error) {
        AddHeadlessSystems(world);
        return SceneLoader::Install(world.Scenes(), registry, "", error);
    });
    std::ostringstream out, err;
    const auto result = runner.RunText(scenario, "workshop-run.json", out, err);
    ASSERT_EQ(result.exitCode, 0) << err.str() << "\n" << out.str();
    EXPECT_EQ(result.errors, 0) << out.str();

    // The samples at t = 0 (as loaded) and t = 1 (after the events at 0.5).
    std::vector<Json> samples;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        Json parsed = Json::parse(line);
        // The output is one JSON object per line, and not every line is a sample. Lines that
        // report a call also have to be left out, or the count below and the indices 0 and 1 would
        // be wrong.
        if (parsed.contains("frame") && !parsed.contains("call"))
            samples.push_back(std::move(parsed));
    }
    ASSERT_EQ(samples.size(), 2u) << out.str();
    for (const FieldCase& c : FIELDS) {
        const std::string probe = std::string("Switch:Lever.") + c.field;
        EXPECT_TRUE(Near(samples[0][probe], Json::parse(c.loaded)))
            << probe << " loaded as " << samples[0][probe].dump() << ", expected " << c.loaded;
        // For onPull this picks the loaded list, which checks that running the callbacks leaves
        // the list itself unchanged.
        const char* after = *c.after ? c.after : c.loaded;
        EXPECT_TRUE(Near(samples[1][probe], Json::parse(after)))
            << probe << " after the events is " << samples[1][probe].dump() << ", expected "
            << after;
    }
    // These rows show the effects on other objects: Pull raises pulls from 0 to 1, turns Door off
    // and its Light on, while the values of Placed must be the same in both samples.
    for (const OtherCase& c : OTHERS) {
        EXPECT_TRUE(Near(samples[0][c.probe], Json::parse(c.loaded)))
            << c.probe << " loaded as " << samples[0][c.probe].dump() << ", expected " << c.loaded;
        EXPECT_TRUE(Near(samples[1][c.probe], Json::parse(c.after)))
            << c.probe << " after the events is " << samples[1][c.probe].dump() << ", expected "
            << c.after;
    }
}

}  // namespace
