/*
 * Checks the scene loader from end to end: what a good file builds, what a bad one reports, and
 * how templates, build lists and asset names behave. Most tests write JSON through the fixture,
 * load it, then inspect the active scene or the captured log. Faults are matched by file, JSON
 * path and reason, and a failed load must leave the running scene in place. Tests that use several
 * files write them into the same folder, where relative names find them.
 */
#include "engine/scenefile/SceneLoader.h"

#include "engine/scenefile/FieldJson.h"
#include "engine/scenefile/ObjectPath.h"
#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

using SceneLoaderTest = SceneFileTest;

// One scene that touches each section of the format. Several references point forward: Player
// names Enemy, and Enemy names Pickup/Shine, before those objects appear. Coin refers to its own
// child as @Coin/Shine but is placed under the name Pickup, so that path cannot simply be looked
// up again in the finished scene.
const char* const SMALL_SCENE = R"({
  "settings": {
    "layers": {"8": "Ground"},
    "tags": ["Enemy"],
    "collisionMatrix": {"ignore": [["Player", "Grabbable Object"], [8, 8]]},
    "physicsStep": 0.01,
    "gravity": [0, -20, 0],
    "queriesHitTriggers": true
  },
  "assets": {
    "Ice": {"type": "Surface", "fields": {"friction": 0.05, "mode": "Sprint"}},
    "Fall": {"type": "AnimationCurve", "keys": [[0, 0], [2, 10]]}
  },
  "templates": {
    "Coin": {"name": "Coin", "components": [
      {"type": "Probe", "fields": {"other": "@Coin/Shine", "count": 5}}],
      "children": [{"name": "Shine"}]}
  },
  "objects": [
    {"name": "Player", "tag": "Player", "layer": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [
       {"type": "Probe", "fields": {
          "label": "hero", "mask": ["Ground", "Default"], "victim": "@Enemy",
          "anchor": "@Player/Hips", "curveAsset": "Fall", "spawn": "Coin",
          "onHit": [{"target": "@Enemy", "method": "SetActive", "arg": false}],
          "settings": {"loop": true}}},
       {"type": "Marker", "fields": {"id": 7, "enabled": false}}],
     "children": [{"name": "Hips", "transform": {"position": [0, 1, 0]}}]},
    {"name": "Enemy", "tag": "Enemy", "layer": 8, "active": true,
     "components": [{"type": "Probe", "fields": {"other": "@Pickup/Shine"}}]},
    {"name": "Pickup", "template": "Coin", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Probe", "fields": {"label": "placed"}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}
  ]
})";

TEST_F(SceneLoaderTest, LoadsSettingsAssetsTemplatesAndTheObjectTree) {
    ASSERT_TRUE(LoadScene(SMALL_SCENE, "Small.json"));
    Scene& scene = Active();
    EXPECT_EQ(scene.Name(), "Small");
    const SceneSettings& settings = scene.Settings();
    EXPECT_EQ(settings.LayerIndex("Ground"), 8);
    EXPECT_TRUE(settings.HasTag("Enemy"));
    // The ignored pair is written by name, Player being layer 21. The next lines show that a layer
    // can ignore itself and that a pair not listed still collides.
    EXPECT_FALSE(settings.LayersCollide(21, 22));
    EXPECT_FALSE(settings.LayersCollide(8, 8));
    EXPECT_TRUE(settings.LayersCollide(0, 8));
    EXPECT_EQ(settings.fixedDeltaTime, 0.01f);
    EXPECT_EQ(settings.gravity, Vector3(0, -20, 0));
    EXPECT_TRUE(settings.queriesHitTriggers);

    SceneObject* player = Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Layer(), 21);
    EXPECT_EQ(player->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance because the angle is read back from a stored rotation and may pick
    // up rounding.
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player->GetTransform().LocalScale(), Vector3(2, 2, 2));

    Probe* probe = player->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "hero");
    // Ground is layer 8 and Default layer 0, so the mask is 256 + 1 = 257.
    EXPECT_EQ(probe->mask.value, (1u << 8) | 1u);
    // The path names only the object. The field's type, IDamageable, decides that its Probe is
    // meant; in the same way `anchor` picks the Transform of Hips.
    EXPECT_EQ(probe->victim.Get(), Get<Probe>("Enemy"));
    EXPECT_EQ(probe->anchor.Get(), &Find("Player/Hips")->GetTransform());
    ASSERT_TRUE(probe->curveAsset);
    // The second key of Fall is [2, 10], so the curve gives 10 at time 2.
    EXPECT_EQ(probe->curveAsset->Evaluate(2.0f), 10.0f);
    ASSERT_TRUE(probe->spawn);
    EXPECT_EQ(probe->spawn->Name(), "Coin");
    EXPECT_TRUE(probe->settings.loop);
    EXPECT_EQ(probe->settings.speed, 2.0f);  // fields not named keep their value
    EXPECT_EQ(probe->created, 1);            // activated once, after every field was set

    Marker* marker = player->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->id, 7);
    EXPECT_FALSE(marker->Enabled());

    SceneObject* enemy = Find("Enemy");
    EXPECT_EQ(enemy->Layer(), 8);
    // Fires the list as loaded, which switches the enemy off. The enemy's fields can still be read
    // below, since an inactive object keeps its components.
    probe->onHit.Invoke();
    EXPECT_FALSE(enemy->ActiveSelf());

    // An object made from a template, placed and with a field changed by the scene.
    SceneObject* pickup = Find("Pickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->GetTransform().LocalPosition(), Vector3(5, 0, 0));
    std::vector<Probe*> probes;
    pickup->GetComponents(probes);
    // The scene lists a Probe for an object whose template already has one. It must change that
    // one and not add a second: the label comes from the scene, the count of 5 from the template.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->label, "placed");
    EXPECT_EQ(probes[0]->count, 5);
    // The template's inner reference leads to this copy's own Shine, although the copy has another
    // name.
    EXPECT_EQ(probes[0]->other.Get(), Find("Pickup/Shine"));
    // The scene reaches into the copy under the name the scene gave it.
    EXPECT_EQ(enemy->GetComponent<Probe>()->other.Get(), Find("Pickup/Shine"));

    SceneObject* hidden = Find("Hidden");
    EXPECT_FALSE(hidden->ActiveSelf());
    // An object that starts inactive is loaded with its components, but OnCreate has not run on
    // them.
    EXPECT_EQ(hidden->GetComponent<Probe>()->created, 0);
}

// Each kind of fault, with the JSON path and the reason in the message.
TEST_F(SceneLoaderTest, EveryFaultNamesTheFilePathAndReason) {
    // `message` is the part of the log line that must appear: the JSON path, then the reason.
    // Faults in template files carry the outer path first and then the inner file with its own
    // path.
    struct Case {
        std::string json;
        std::string message;
    };
    // Writes a file that breaks off in the middle and takes the test's folder from the returned
    // path. The expected messages need that folder because faults in template files give the full
    // file name.
    const std::string dir =
        std::filesystem::path(Write("Malformed.json", "{\"object\": ")).parent_path();
    Write("NoObject.json", R"({"assets": {}})");
    // The repeated key contains a slash, which a JSON pointer writes as ~1, so the fault must read
    // /object/a~1b. The array between the two keeps the check honest about returning to the right
    // level.
    Write("Twice.json", R"({"object": {"a/b": [1, {"x": 2}], "a/b": 3}})");
    // Some inputs sit just past a boundary. Layer 4294967296 is 2^32, which would turn into 0 if
    // it were cut to 32 bits, so it must be refused as written. In the malformed case the bracket
    // after the comma is the 27th character, which gives column 27.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         "/objects/0/components/0/type: unknown type \"Rocket\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cnt": 1}}]}]})",
         "/objects/0/components/0/fields/cnt: unknown field \"cnt\" of Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": "Fly"}}]}]})",
         "/objects/0/components/0/fields/mode: unknown enum member \"Fly\" of Mode"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
         "/objects/0/components/0/fields/count: wrong value type: expected a whole number, got "
         "string \"3\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
             {"type": "Probe", "fields": {"other": "@A/C"}}]}]}]})",
         "/objects/0/children/0/components/0/fields/other: dangling reference \"@A/C\": no "
         "object \"C\" under \"A\""},
        {R"({"objects": [{"name": "A"}, {"name": "A"},
             {"name": "B", "components": [{"type": "Probe", "fields": {"other": "@A"}}]}]})",
         "/objects/2/components/0/fields/other: dangling reference \"@A\": path \"A\" is "
         "ambiguous: several objects named \"A\" at the root"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {
             "onHit": [{"target": "@A", "method": "Explode"}]}}]}]})",
         "/objects/0/components/0/fields/onHit/0/method: unknown method \"Explode\""},
        {R"({"objects": [{"name": "A", "tag": "Boss"}]})", "/objects/0/tag: unknown tag \"Boss\""},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})",
         "/objects/0/layer: unknown layer \"Lava\""},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})",
         "/objects/0/layer: unknown layer 4294967296"},
        {R"({"assets": {"T": {"type": "Template"}}})",
         "/assets/T/type: assets of kind \"Template\" are made in code"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})",
         "/objects/0/colour: unknown object key \"colour\""},
        {R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position: wrong value type: expected [x, y, z]"},
        {R"({"assets": {"Ice": {"type": "Glass"}}})", "/assets/Ice/type: unknown asset kind"},
        {R"({"assets": {"Ice": {"type": "Surface", "fields": {"grip": 1}}}})",
         "/assets/Ice/fields/grip: unknown field \"grip\" of Surface"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "Nope"}}]}]})",
         "/objects/0/components/0/fields/spawn: unknown Template asset \"Nope\""},
        {R"({"templates": {"T": {"name": "T", "components": [{"type": "Probe", "fields": {"other": "@Elsewhere"}}]}}})",
         "/templates/T/components/0/fields/other: dangling reference \"@Elsewhere\""},
        {R"({"objects": [{"name": "A", "template": "Nope"}]})",
         "/objects/0/template: unknown template \"Nope\""},
        {R"({"settings": {"physicsStep": 0}})", "/settings/physicsStep: expected a step"},
        {R"({"settings": {"layers": {"40": "Deep"}}})", "/settings/layers/40: layer index"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Component"}]}]})",
         "/objects/0/components/0/type: type \"Component\" cannot be added"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mode"}]}]})",
         "/objects/0/components/0/type: \"Mode\" is not a component type"},
        {R"({"scenery": []})", "/scenery: unknown scene key \"scenery\""},
        {R"({"objects": [{"name": "A",]})", "malformed JSON: parse error at line 1, column 27"},
        {R"([1, 2])", "/: wrong value type: expected an object, got array"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"weight": 1e999}}]}]})",
         "/: malformed JSON: number 1e999 at line 1, column 82 is beyond the range of a double"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"settings": {"a/b": 1}}}]}]})",
         "/objects/0/components/0/fields/settings/a~1b: unknown field \"a/b\" of Settings"},
        {R"({"templates": {"T": {"file": "Missing.json"}}})",
         "/templates/T/file: " + dir + "/Missing.json: /: cannot read the file: No such file"},
        {R"({"templates": {"T": {"file": "Malformed.json"}}})",
         "/templates/T/file: " + dir + "/Malformed.json: /: malformed JSON: parse error at line 1"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1, "count": 2}}]}]})",
         "/objects/0/components/0/fields/count: malformed JSON: the key \"count\" is written "
         "twice"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "active": true, "active": false}]}]})",
         "/objects/1/children/0/active: malformed JSON: the key \"active\" is written twice"},
        {R"({"templates": {"T": {"file": "Twice.json"}}})",
         "/templates/T/file: " + dir +
             "/Twice.json: /object/a~1b: malformed JSON: the key \"a/b\" is written twice"},
        {R"({"templates": {"T": {"file": "NoObject.json"}}})",
         "/templates/T/file: " + dir +
             "/NoObject.json: /: wrong value type: expected a template file"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(LoadScene(c.json, "Broken.json")) << c.json;
        // Each broken file must give exactly one error entry. ASSERT is needed because the next
        // line reads the first captured line.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.json;
        const std::string& line = log.Lines()[0].text;
        // The scene file is named even when the fault lies in a template file, so the reader can
        // see where the chain began.
        EXPECT_NE(line.find("Broken.json: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << line;
    }
}

TEST_F(SceneLoaderTest, AnUnreadableFileIsReported) {
    LogCapture log;
    // Calls the scene manager directly, since LoadScene would first create the file.
    EXPECT_FALSE(world.Scenes().LoadSceneNow("/nonexistent/Nowhere.json"));
    EXPECT_TRUE(log.Contains("/nonexistent/Nowhere.json: /: cannot read the file"));
}

TEST_F(SceneLoaderTest, ATemplateFileThatIncludesItselfIsAFaultNotAHang) {
    // The file refers to itself by a longer way, up one folder and down again, so comparing the
    // written names would not reveal the loop. The folder in the path is the fixture's, built from
    // this test's name: rename the test and the path must change too.
    const std::string loop = Write("Loop.json", R"({
      "templates": {"Again": {"file": "../scenefile_ATemplateFileThatIncludesItselfIsAFaultNotAHang/Loop.json"}},
      "object": {"name": "Loop"}})");
    LogCapture log;
    EXPECT_FALSE(LoadScene(R"({"templates": {"Loop": {"file": "Loop.json"}}})"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The fault is placed at the inner reference in Loop.json, where the circle closes, and not
    // only at the scene's own use of it.
    EXPECT_NE(log.Lines()[0].text.find(loop + ": /templates/Again/file: "), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("the template file includes itself"), std::string::npos)
        << log.Lines()[0].text;
}

TEST_F(SceneLoaderTest, AllFaultsAreReportedAndNothingOfTheSceneLoads) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})",
                          "Old.json"));
    // A Ref shows whether this very object survives; looking up "Old" again could find a new
    // object of the same name.
    Ref<SceneObject> old(Find("Old"));
    LogCapture log;
    EXPECT_FALSE(LoadScene(R"({"objects": [
        {"name": "Good", "components": [{"type": "Probe"}]},
        {"name": "Bad", "components": [{"type": "Probe", "fields": {"count": true, "other": "@Gone"}}]}]})",
                           "New.json"));
    // The second object has two faults, a bool where a whole number belongs and a reference to
    // nothing. Both must appear in one error entry, which shows that the loader goes on after the
    // first.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("/objects/1/components/0/fields/count"), std::string::npos) << line;
    EXPECT_NE(line.find("/objects/1/components/0/fields/other"), std::string::npos) << line;
    // The running scene is untouched; nothing of the new one exists or ran.
    EXPECT_EQ(Active().Name(), "Old");
    EXPECT_TRUE(old);
    EXPECT_EQ(Find("Good"), nullptr);
    std::vector<Probe*> probes;
    world.FindObjectsOfType(probes, true);
    // One Probe in the world means that even the faultless object "Good" left nothing behind. Its
    // count of 1 shows that the old one was not activated again.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->created, 1);
}

TEST_F(SceneLoaderTest, AFaultInATemplateIsReportedOnceHoweverOftenItIsUsed) {
    LogCapture log;
    // Inner is reached twice, directly from A and through Outer from B, and Outer uses it before
    // it is defined. The bad count must still be reported only at its own place.
    EXPECT_FALSE(LoadScene(R"({
      "templates": {
        "Outer": {"name": "Outer", "children": [{"name": "In", "template": "Inner"}]},
        "Inner": {"name": "Inner", "components": [{"type": "Probe", "fields": {"count": "x"}}]}},
      "objects": [{"name": "A", "template": "Inner"}, {"name": "B", "template": "Outer"}]})"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& text = log.Lines()[0].text;
    const std::string fault = "/templates/Inner/components/0/fields/count: wrong value type";
    std::size_t first = text.find(fault);
    ASSERT_NE(first, std::string::npos) << text;
    // Searches on from just past the first hit, so finding nothing proves that the fault appears
    // once.
    EXPECT_EQ(text.find(fault, first + 1), std::string::npos) << text;
    // The object using the broken template gets its own short fault, which points to the template
    // instead of repeating the cause.
    EXPECT_NE(text.find("/objects/0/template: template \"Inner\" cannot be built"),
              std::string::npos)
        << text;
}

TEST_F(SceneLoaderTest, ATemplateThatContainsItselfIsAFaultNotAHang) {
    LogCapture log;
    // The template is refused even though no object uses it, so the check does not wait for a
    // placement.
    EXPECT_FALSE(LoadScene(R"({"templates": {
        "Loop": {"name": "Loop", "children": [{"name": "Again", "template": "Loop"}]}}})"));
    EXPECT_TRUE(log.Contains("/templates/Loop: the template contains itself"))
        << log.Lines()[0].text;
}

TEST_F(SceneLoaderTest, TemplatesInTheirOwnFilesUseTheirOwnAssets) {
    // The template file has its own assets section and an `object` in place of the scene's
    // `objects`. Its reference starts at the template's own root, Crate.
    Write("Crate.json", R"({
      "assets": {"Wood": {"type": "Surface", "fields": {"friction": 0.9}}},
      "object": {"name": "Crate", "components": [
         {"type": "Probe", "fields": {"other": "@Crate/Lid", "label": "crate"}}],
         "children": [{"name": "Lid"}]}})");
    ASSERT_TRUE(LoadScene(R"({
      "templates": {"Crate": {"file": "Crate.json"}},
      "objects": [{"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "Crate"}}]}]
    })"));
    Probe* spawner = Get<Probe>("Spawner");
    // The field is a Template asset, so the name under "templates" serves as an asset name, just
    // as names under "assets" do for other kinds.
    ASSERT_TRUE(spawner && spawner->spawn);
    // Makes the object while the scene is running. Its reference must lead to the Lid of this new
    // copy, which is checked below through the first child.
    SceneObject* crate = spawner->spawn->Instantiate(Vector3(0, 3, 0), Quaternion::identity);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Probe>()->label, "crate");
    EXPECT_EQ(crate->GetComponent<Probe>()->other.Get(),
              &crate->GetTransform().GetChild(0)->GetSceneObject());

    // A fault inside the template file names that file.
    Write("Bad.json", R"({"object": {"name": "Bad", "components": [{"type": "Rocket"}]}})");
    LogCapture log;
    // The capture starts only after the good load, so the message found must come from this one.
    EXPECT_FALSE(LoadScene(R"({"templates": {"Bad": {"file": "Bad.json"}}})", "Uses.json"));
    EXPECT_TRUE(log.Contains("Bad.json: /object/components/0/type: unknown type \"Rocket\""));
}

TEST_F(SceneLoaderTest, BuildListGivesNamesAndIndices) {
    Write("Menu.json", R"({"objects": [{"name": "Title"}]})");
    Write("Level.json", R"({"objects": [{"name": "Ground"}]})");
    std::string list =
        Write("build.json", R"({"scenes": ["Menu.json", "Level.json", {"name": "Code"}]})");
    std::string error;
    // Installs the loader again on the same scene manager, this time with a list. The fixture's
    // constructor has already done it once.
    ASSERT_TRUE(SceneLoader::Install(world.Scenes(), registry, list, error)) << error;
    EXPECT_EQ(world.Scenes().BuildIndexOf("Level"), 1);
    // Code has no file behind it, so its builder must be registered before index 2 is loaded.
    // Returning true reports success.
    world.Scenes().RegisterBuilder("Code", [](Scene& scene, std::string&) {
        scene.CreateObject("Made");
        return true;
    });
    ASSERT_TRUE(world.Scenes().LoadSceneNow(1));
    EXPECT_EQ(Active().BuildIndex(), 1);
    EXPECT_NE(Find("Ground"), nullptr);
    // Listed scenes load by bare name as well as by index, without the .json ending.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Menu"));
    EXPECT_NE(Find("Title"), nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow(2));
    EXPECT_NE(Find("Made"), nullptr);

    std::vector<BuildEntry> entries;
    std::string twice = Write("twice.json", R"({"scenes": ["Menu.json", "Menu.json"]})");
    // The second entry repeats a scene name, which would leave the name without a single index.
    // The fault names the entry at position 1, the repeat and not the first use.
    EXPECT_FALSE(SceneLoader::ReadBuildList(twice, entries, error));
    EXPECT_NE(error.find("/scenes/1: scene \"Menu\" is listed twice"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, TheRepositoryBuildListReads) {
    std::vector<BuildEntry> entries;
    std::string error;
    // Reads the list that belongs to the source tree, found through a path macro, so a mistake in
    // that file fails here. The scenes in it are not loaded.
    ASSERT_TRUE(SceneLoader::ReadBuildList(std::string(TARNWICK_SOURCE_DIR) + "/scenes/build.json",
                                           entries, error))
        << error;
}

}  // namespace
}  // namespace engine::testing_scenefile

namespace engine::testing_scenefile {
namespace {

// Components hold a file's assets without their names; the loaded scene keeps the names, for
// probes and the inspector to write and for scenarios to set by name.
TEST_F(SceneLoaderTest, AFilesAssetsAreKnownByNameWhileItsSceneIsLoaded) {
    ASSERT_TRUE(LoadScene(R"({
      "assets": {"Ice": {"type": "Surface", "fields": {"friction": 0.05}},
                 "Mud": {"type": "Surface", "fields": {"friction": 0.9}}},
      "templates": {"Coin": {"name": "Coin"}},
      "objects": [{"name": "A", "components": [{"type": "Probe", "fields": {
          "surface": "Ice", "surfaces": ["Mud", "Ice"], "spawn": "Coin"}}]}]})"));
    Probe* probe = Get<Probe>("A");
    // The field's registered type tells the JSON writer and reader which kind of asset a name
    // stands for.
    const TypeInfo* type = registry.Find("Probe");
    // Reads a field through the registry and writes it as JSON, so the result holds JSON quotes:
    // "Ice" comes back with them. A failed read is recorded but does not stop the test.
    auto written = [&](const char* field) {
        FieldValue value;
        std::string error;
        EXPECT_TRUE(registry.GetField(*probe, "Probe", field, value, error)) << error;
        return FieldJson::Write(value, registry.FindField(*type, field)->type, registry);
    };
    EXPECT_EQ(written("surface"), R"("Ice")");
    EXPECT_EQ(written("surfaces"), R"(["Mud","Ice"])");
    EXPECT_EQ(written("spawn"), R"("Coin")");

    const FieldInfo* surface = registry.FindField(*type, "surface");
    FieldValue mud;
    std::string error;
    // The active scene is passed in because it holds the file's asset names; the same text is
    // refused below when no scene is given.
    ASSERT_TRUE(FieldJson::Read("\"Mud\"", surface->type, registry, &Active(), mud, error))
        << error;
    ASSERT_TRUE(registry.SetField(*probe, "Probe", "surface", mud, error)) << error;
    // 0.9 is the friction of Mud, so the name led to that asset and not to Ice, which the field
    // held before.
    EXPECT_EQ(probe->surface->friction, 0.9f);
    EXPECT_FALSE(FieldJson::Read("\"Mud\"", surface->type, registry, nullptr, mud, error));

    // Once the scene is gone, so are its names.
    std::shared_ptr<Surface> kept = probe->surface;
    // The extra shared pointer keeps the surface alive past this load, which replaces the scene
    // and its probe. That separates the asset's life from its name's.
    ASSERT_TRUE(LoadScene(R"({"objects": []})", "Next.json"));
    EXPECT_FALSE(FieldJson::Read("\"Mud\"", surface->type, registry, &Active(), mud, error));
    // The asset still exists but no loaded scene knows it, so a placeholder is written where the
    // name would stand.
    EXPECT_EQ(FieldJson::Write(FieldValue(AssetValue{kept, typeid(Surface), {}}), surface->type,
                               registry),
              R"("<unnamed asset>")");
}

}  // namespace
}  // namespace engine::testing_scenefile
