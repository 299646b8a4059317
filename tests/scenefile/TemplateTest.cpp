/*
 * Checks that a template can come from a scene file, from a generator function or from a file of
 * its own, and that each copy made from it is self-contained. The tests load JSON, take the
 * template handle from a component field or from the loader, instantiate it, and then inspect the
 * live objects. Paths such as "@Turret/Barrel" are written once in the description but must lead
 * to the parts of the copy at hand. The handle is a shared pointer, so it can be used after
 * another scene has been loaded.
 */
#include "engine/scenefile/Template.h"

#include "engine/scenefile/FieldJson.h"
#include "engine/scenefile/Instantiate.h"
#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

using TemplateTest = SceneFileTest;

// Paths inside the template start at its own root, so "@Turret" is the copy itself. The root's
// position of z = 9 serves as the pose of copies made without one. Nothing in "objects" is a
// turret: Base merely holds the template in its spawn field, which is how the tests get at it.
const char* const TURRET_SCENE = R"({
  "templates": {
    "Turret": {"name": "Turret", "transform": {"position": [0, 0, 9]},
      "components": [{"type": "Probe", "fields": {
          "other": "@Turret/Barrel", "victim": "@Turret/Barrel:Probe",
          "targets": ["@Turret", "@Turret/Barrel"],
          "onHit": [{"target": "@Turret/Barrel", "method": "SetActive", "arg": false}]}}],
      "children": [{"name": "Barrel", "components": [{"type": "Probe"}]}]}
  },
  "objects": [{"name": "Base", "components": [{"type": "Probe", "fields": {"spawn": "Turret"}}]}]
})";

TEST_F(TemplateTest, EachCopyRefersToItsOwnParts) {
    ASSERT_TRUE(LoadScene(TURRET_SCENE));
    std::shared_ptr<Template> turret = Get<Probe>("Base")->spawn;
    ASSERT_TRUE(turret);
    // The member function and the free function are two ways to the same result, so one copy is
    // made with each and both go through the same checks.
    SceneObject* a = turret->Instantiate(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0));
    SceneObject* b = Instantiate(*turret, Vector3(-1, 0, 0), Quaternion::identity);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    for (SceneObject* copy : {a, b}) {
        Probe* probe = copy->GetComponent<Probe>();
        SceneObject& barrel = copy->GetTransform().GetChild(0)->GetSceneObject();
        EXPECT_EQ(probe->other.Get(), &barrel);
        EXPECT_EQ(probe->victim.Get(), barrel.GetComponent<Probe>());
        ASSERT_EQ(probe->targets.size(), 2u);
        EXPECT_EQ(probe->targets[0].Get(), copy);
        EXPECT_EQ(probe->targets[1].Get(), &barrel);
        EXPECT_EQ(probe->created, 1);
        // The callback switches off the barrel its target names. If the second copy's callback
        // still pointed at the first copy's barrel, the second barrel would stay active and the
        // next check would fail.
        probe->onHit.Invoke();
        EXPECT_FALSE(barrel.ActiveSelf());
    }
    EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 0, 0));
    EXPECT_NEAR(a->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(b->GetTransform().Position(), Vector3(-1, 0, 0));
    // A copy's callback list is written with the copy's own paths.
    b->SetName("Turret 2");
    const FieldInfo* onHit = registry.FindField(*registry.Find("Probe"), "onHit");
    FieldValue list;
    std::string error;
    ASSERT_TRUE(registry.GetField(*b->GetComponent<Probe>(), "Probe", "onHit", list, error));
    EXPECT_EQ(FieldJson::Write(list, onHit->type, registry),
              R"([{"target":"@Turret 2/Barrel","method":"SetActive","arg":false}])");
    // Without a pose the copy keeps the description's.
    SceneObject* c = turret->Instantiate();
    // The root's described position is (0, 0, 9), and no argument replaces it here.
    EXPECT_EQ(c->GetTransform().Position(), Vector3(0, 0, 9));
}

TEST_F(TemplateTest, CopiesGoUnderTheParentInItsScene) {
    ASSERT_TRUE(LoadScene(TURRET_SCENE));
    SceneObject* base = Find("Base");
    // Base is moved away from the origin so that world and local positions differ. The pose given
    // to Instantiate is in world space: (10, 5, 0) under a parent at (10, 0, 0) leaves a local
    // position of (0, 5, 0).
    base->GetTransform().SetPosition(Vector3(10, 0, 0));
    SceneObject* copy = Get<Probe>("Base")->spawn->Instantiate(
        Vector3(10, 5, 0), Quaternion::identity, &base->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().GetParent(), &base->GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(Find("Base/Turret"), copy);
}

TEST_F(TemplateTest, ContentGeneratorsAreTemplatesMadeInCode) {
    int built = 0;
    registry.AddGlobalAsset(
        "Beacon", Template::FromGenerator("Beacon", [&built](Scene& scene) -> SceneObject& {
            ++built;
            SceneObject& root = scene.CreateObject("Beacon");
            root.AddComponent<Marker>().id = 42;
            SceneObject& light = scene.CreateObject("Light");
            // Only the root is returned, so other objects belong to the copy by being parented
            // under it. Without this the lookup of "North/Light" would fail.
            light.GetTransform().SetParent(&root.GetTransform(), false);
            return root;
        }));
    // Usable by name from a scene file, for objects and for template fields.
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "North", "template": "Beacon", "transform": {"position": [0, 0, 50]},
         "components": [{"type": "Marker", "fields": {"id": 1}}]},
        {"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "Beacon"}}]}]})"));
    // North needs a copy, which runs the generator once. Spawner only refers to the template, and
    // that builds nothing.
    EXPECT_EQ(built, 1);
    SceneObject* north = Find("North");
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->GetComponent<Marker>()->id, 1);  // configured, not added twice
    std::vector<Marker*> markers;
    north->GetComponents(markers);
    EXPECT_EQ(markers.size(), 1u);
    EXPECT_NE(Find("North/Light"), nullptr);

    SceneObject* made =
        Get<Probe>("Spawner")->spawn->Instantiate(Vector3(1, 1, 1), Quaternion::identity);
    ASSERT_NE(made, nullptr);
    // Each copy is a fresh run of the generator. The id is 42 again because North's override of 1
    // was applied to North's own component and not to the template.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(made->GetComponent<Marker>()->id, 42);
}

TEST_F(TemplateTest, ATemplateOutlivesTheSceneThatDeclaredIt) {
    ASSERT_TRUE(LoadScene(TURRET_SCENE, "First.json"));
    std::shared_ptr<Template> turret = Get<Probe>("Base")->spawn;
    // From here on the local shared pointer is what the test relies on to reach the template. The
    // copy must land in the scene that is active when it is made, not in the one that declared the
    // template.
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Elsewhere"}]})", "Second.json"));
    SceneObject* copy = turret->Instantiate(Vector3::zero, Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), &Active());
    EXPECT_EQ(copy->GetComponent<Probe>()->other.Get(),
              &copy->GetTransform().GetChild(0)->GetSceneObject());
}

TEST_F(TemplateTest, LoadsATemplateFileOnItsOwn) {
    // A template file holds one "object" at the top level, where a scene file has "templates" and
    // "objects". The path "@Lamp" names the root, so the field must end up pointing at the copy
    // itself.
    std::string path = Write("Lamp.json", R"({"object": {"name": "Lamp",
        "components": [{"type": "Probe", "fields": {"other": "@Lamp"}}]}})");
    SceneLoader loader(registry);
    std::string error;
    std::shared_ptr<Template> lamp = loader.LoadTemplate(path, error);
    ASSERT_TRUE(lamp) << error;
    EXPECT_EQ(lamp->Name(), "Lamp");
    SceneObject* copy = lamp->Instantiate(Vector3::zero, Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->other.Get(), copy);

    std::string bad = Write("Broken.json", R"({"object": {"name": "X", "tag": 3}})");
    EXPECT_FALSE(loader.LoadTemplate(bad, error));
    // A refusal names the file, then the place in it as a JSON pointer, then the reason.
    EXPECT_NE(error.find("Broken.json: /object/tag: wrong value type"), std::string::npos) << error;

    // A file that is not there, or not a template file, says so about that file.
    const std::string missing = path + ".gone";
    EXPECT_FALSE(loader.LoadTemplate(missing, error));
    // rfind with position 0 matches only at the start, so this demands that the message begins
    // with the path. The place "/" stands for the file as a whole.
    EXPECT_EQ(error.rfind(missing + ": /: cannot read the file", 0), 0u) << error;
    // This file is well-formed JSON but has no "object", so it is refused for its shape and not
    // for its syntax. The quotes in its name must appear in the message as they are, without
    // escaping.
    const std::string quoted = Write("Odd \"name\".json", R"({"templates": {}})");
    EXPECT_FALSE(loader.LoadTemplate(quoted, error));
    EXPECT_EQ(error.rfind(quoted + ": /: wrong value type: expected a template file", 0), 0u)
        << error;
}

}  // namespace
}  // namespace engine::testing_scenefile
