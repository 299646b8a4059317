/*
 * Checks the textual paths that name objects and components in a scene. The fixture loads one
 * small tree and keeps its roots, and its Resolve helper parses a path and looks it up from them.
 * The tests cover successful lookups and the reverse way back to text, the wording of faults, and
 * splitting a member name off a path.
 */
#include "engine/scenefile/ObjectPath.h"

#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

class ObjectPathTest : public SceneFileTest {
protected:
    // The two Twins make a path ambiguous, and Sphere.001 has a dot in its name that must not be
    // taken for the start of a member.
    void SetUp() override {
        ASSERT_TRUE(LoadScene(R"({"objects": [
            {"name": "Player", "components": [{"type": "Probe"}, {"type": "Marker"}],
             "children": [{"name": "Hips", "children": [{"name": "Spine"}]},
                          {"name": "Twin"}, {"name": "Twin"}]},
            {"name": "Sphere.001"}]})"));
        Active().RootObjects(roots);
    }
    std::vector<SceneObject*> roots;

    // Returns an empty string on success, else the fault from whichever step failed. `out` is
    // cleared first, so it is null after a parse fault too.
    std::string Resolve(const std::string& text, Object*& out) {
        ObjectPath path;
        std::string error;
        out = nullptr;
        if (!ObjectPath::Parse(text, path, error))
            return error;
        out = ObjectPath::Resolve(roots, path, registry, error);
        return out ? "" : error;
    }
};

TEST_F(ObjectPathTest, ResolvesObjectsAndComponentsFromTheRoots) {
    Object* found = nullptr;
    EXPECT_EQ(Resolve("@Player/Hips/Spine", found), "");
    EXPECT_EQ(found, Find("Player/Hips/Spine"));
    EXPECT_EQ(Resolve("@Player:Marker", found), "");
    EXPECT_EQ(found, Get<Marker>("Player"));
    EXPECT_EQ(Resolve("Player:IDamageable", found), "");  // '@' is optional; interfaces match
    EXPECT_EQ(found, Get<Probe>("Player"));
    // SceneObject and Transform work as type names although the scene file lists neither among the
    // components.
    EXPECT_EQ(Resolve("@Player:SceneObject", found), "");
    EXPECT_EQ(found, Find("Player"));
    EXPECT_EQ(Resolve("@Player/Hips:Transform", found), "");
    EXPECT_EQ(found, &Find("Player/Hips")->GetTransform());
    // Of is the way back: it writes the '@' and, for a component, the type after a colon.
    EXPECT_EQ(ObjectPath::Of(*Get<Marker>("Player"), registry), "@Player:Marker");
    EXPECT_EQ(ObjectPath::Of(*Find("Player/Hips/Spine"), registry), "@Player/Hips/Spine");
}

TEST_F(ObjectPathTest, FaultsSayWhatIsMissingOrAmbiguous) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"@", "empty object path"},
        {"@Player//Hips", "empty object name"},
        {"@Player:", "empty component type"},
        {"@Nobody", "no object \"Nobody\" at the root"},
        {"@Player/Legs", "no object \"Legs\" under \"Player\""},
        {"@Player/Twin",
         "path \"Player/Twin\" is ambiguous: several objects named \"Twin\" under "
         "\"Player\""},
        {"@Player:Rocket", "unknown type \"Rocket\""},
        {"@Player/Hips:Probe", "object \"Player/Hips\" has no Probe component"},
        {"@Player:Mode", "\"Mode\" is not a component type"},
    };
    for (const Case& c : cases) {
        Object* found = nullptr;
        std::string error = Resolve(c.path, found);
        EXPECT_EQ(found, nullptr) << c.path;
        // Only part of the message is compared, so text around the expected words may change
        // freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(ObjectPathTest, SplitsProbeMembers) {
    struct Case {
        const char* text;
        const char* path;
        const char* member;
    };
    // With a colon the member starts at the first dot after the type, so settings.speed stays
    // whole. Without one it starts at the last dot, which leaves Sphere.001 as the path.
    const Case cases[] = {
        {"Player:Probe.health", "Player:Probe", "health"},
        {"Player/Hips:Probe.settings.speed", "Player/Hips:Probe", "settings.speed"},
        {"Player.position", "Player", "position"},
        {"Sphere.001.active", "Sphere.001", "active"},
    };
    for (const Case& c : cases) {
        std::string_view path, member;
        ASSERT_TRUE(ObjectPath::SplitMember(c.text, path, member)) << c.text;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(member, c.member);
    }
    std::string_view path, member;
    // Both fail for want of a member: the first has no dot, the second has nothing after it.
    EXPECT_FALSE(ObjectPath::SplitMember("Player", path, member));
    EXPECT_FALSE(ObjectPath::SplitMember("Player:Probe.", path, member));
}

}  // namespace
}  // namespace engine::testing_scenefile
