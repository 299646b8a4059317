/*
 * Checks the registry that gives access to component types, fields, methods and shared assets by
 * name, together with the JSON form of field values. The usual path runs from a type name to its
 * TypeInfo, from there to a FieldInfo, and with that field's type through FieldJson into a
 * FieldValue that the registry sets or reads on a live object. The first group of tests uses the
 * Probe component of the shared fixture and covers accepted and refused values, type lookup and
 * method calls. The second group defines a component that describes its own fields, and covers
 * lazy assets, read-only state, range checks, defaults and late-registered bases.
 */
#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/scenefile/FieldJson.h"
#include "engine/scenefile/ObjectPath.h"
#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

// Sets up two objects, Host and Target, each with a Probe, and one shared asset each of three
// kinds. Fields are set on Host's probe, while Target is mainly there for references to point at.
// Test data relies on these names, as in "@Target:Probe" or "Ramp".
class TypeRegistryTest : public SceneFileTest {
protected:
    SceneObject* target = nullptr;
    Probe* probe = nullptr;

    void SetUp() override {
        SceneObject& host = Active().CreateObject("Host");
        probe = &host.AddComponent<Probe>();
        target = &Active().CreateObject("Target");
        // Target needs a Probe of its own, or paths such as "@Target:Probe" and the bare "@Target"
        // in a component field would have nothing to resolve to.
        target->AddComponent<Probe>();
        // The three assets differ in kind so that the tests can also ask for a right name with the
        // wrong kind, such as "Ramp" for a surface field.
        registry.AddGlobalAsset("Ramp", std::make_shared<AnimationCurve>(
                                            AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)));
        registry.AddGlobalAsset("Ice", std::make_shared<Surface>());
        registry.AddGlobalAsset("Beacon",
                                Template::FromGenerator("Beacon", [](Scene& scene) -> SceneObject& {
                                    return scene.CreateObject("Beacon");
                                }));
    }

    // Reads JSON text into the field, sets it, reads it back and writes it as JSON.
    std::string RoundTrip(const std::string& field, const std::string& json) {
        const TypeInfo* type = registry.Find("Probe");
        const FieldInfo* info = registry.FindField(*type, field);
        EXPECT_NE(info, nullptr) << field;
        // ASSERT macros return void and cannot be used in a function that returns a string, so the
        // failed check above does not stop here. This return keeps the null pointer from being
        // used below.
        if (!info)
            return {};
        std::string error;
        FieldValue value;
        // The active scene is passed in because paths such as "@Target" are resolved to live
        // objects while the text is read.
        EXPECT_TRUE(FieldJson::Read(json, info->type, registry, &Active(), value, error))
            << field << ": " << error;
        EXPECT_TRUE(registry.SetField(*probe, "Probe", field, value, error)) << error;
        FieldValue back;
        EXPECT_TRUE(registry.GetField(*probe, "Probe", field, back, error)) << error;
        // Values are compared before being turned back into text, so a loss in SetField or
        // GetField shows up apart from one in the JSON writer. The value stays on the probe
        // afterwards, and callers may inspect it there.
        EXPECT_EQ(back, value) << field;
        return FieldJson::Write(back, info->type, registry);
    }
};

TEST_F(TypeRegistryTest, EveryFieldKindRoundTripsThroughJson) {
    // The written text is kept apart from the input because several spellings are accepted for a
    // value but one form is written.
    struct Case {
        const char* field;
        const char* json;
        const char* written;
    };
    // Layer lists become a bit mask: Player is bit 21 and UI bit 5, so the two give 2097152 + 32 =
    // 2097184, and [0, 22] gives 1 + 4194304 = 4194305. A bare number is taken as the mask itself.
    // A colour without alpha gets 1, and the hex byte 80 becomes 128 / 255 = 0.5019608. Curve keys
    // with two numbers get zero tangents, and naming a curve asset in a plain curve field copies
    // its keys. Struct members left out take their defaults, as with speed 2.0.
    const Case cases[] = {
        {"flag", "true", "true"},
        {"count", "7", "7"},
        {"count", "-2.0", "-2"},
        {"weight", "2.5", "2.5"},
        {"weight", "0.1", "0.1"},
        {"weight", "3", "3.0"},
        {"label", "\"Привет\"", "\"Привет\""},
        {"mode", "\"Sprint\"", "\"Sprint\""},
        {"size", "[3, 4]", "[3.0,4.0]"},
        {"offset", "[1, -2, 0.5]", "[1.0,-2.0,0.5]"},
        {"tint", "[1, 0, 0]", "[1.0,0.0,0.0,1.0]"},
        {"tint", "\"#00FF0080\"", "[0.0,1.0,0.0,0.5019608]"},
        {"mask", "[\"Player\", \"UI\"]", "2097184"},
        {"mask", "[0, 22]", "4194305"},
        {"mask", "4294967295", "4294967295"},
        {"other", "\"@Target\"", "\"@Target\""},
        {"other", "null", "null"},
        {"victim", "\"@Target:Probe\"", "\"@Target:Probe\""},
        {"victim", "\"@Target:IDamageable\"", "\"@Target:Probe\""},
        {"victim", "\"@Target\"", "\"@Target:Probe\""},
        {"anchor", "\"@Target\"", "\"@Target:Transform\""},
        {"curveAsset", "\"Ramp\"", "\"Ramp\""},
        {"curveAsset", "null", "null"},
        {"curve", "[[0, 0], [1, 2, 0.5, 0.5]]", "[[0.0,0.0,0.0,0.0],[1.0,2.0,0.5,0.5]]"},
        {"curve", "\"Ramp\"", "[[0.0,0.0,0.0,1.0],[1.0,1.0,1.0,0.0]]"},
        {"settings", "{\"speed\": 4}", "{\"speed\":4.0,\"loop\":false}"},
        {"stages", "[{\"loop\": true}, {}]",
         "[{\"speed\":2.0,\"loop\":true},{\"speed\":2.0,\"loop\":false}]"},
        {"numbers", "[1, 2, 3]", "[1,2,3]"},
        {"numbers", "[]", "[]"},
        {"targets", "[\"@Target\", null, \"@Host\"]", "[\"@Target\",null,\"@Host\"]"},
        {"onHit", "[{\"target\": \"@Target\", \"method\": \"SetActive\", \"arg\": false}]",
         "[{\"target\":\"@Target\",\"method\":\"SetActive\",\"arg\":false}]"},
        {"radius", "0.25", "0.25"},
        {"rootMotion", "false", "false"},
        {"surface", "\"Ice\"", "\"Ice\""},
        {"spawn", "\"Beacon\"", "\"Beacon\""},
        {"spawn", "null", "null"},
        {"stage", R"({"title": "final", "settings": {"loop": true}, "times": [1, 2.5]})",
         R"({"title":"final","settings":{"speed":2.0,"loop":true},"times":[1.0,2.5]})"},
        // Lists of every kind.
        {"flags", "[true, false]", "[true,false]"},
        {"weights", "[0.5, 2]", "[0.5,2.0]"},
        {"labels", R"(["a", ""])", R"(["a",""])"},
        {"modes", R"(["Walk", "Sprint"])", R"(["Walk","Sprint"])"},
        {"sizes", "[[1, 2]]", "[[1.0,2.0]]"},
        {"offsets", "[[1, 2, 3], [0, 0, 0]]", "[[1.0,2.0,3.0],[0.0,0.0,0.0]]"},
        {"tints", R"(["#FF0000", [0, 0, 1, 0.5]])", "[[1.0,0.0,0.0,1.0],[0.0,0.0,1.0,0.5]]"},
        {"masks", R"([["Player"], 5])", "[2097152,5]"},
        {"victims", R"(["@Target", "@Host:IDamageable", null])",
         R"(["@Target:Probe","@Host:Probe",null])"},
        {"surfaces", R"(["Ice", null])", R"(["Ice",null])"},
        {"spawns", R"(["Beacon"])", R"(["Beacon"])"},
        {"curves", R"([[[0, 1]], "Ramp"])",
         "[[[0.0,1.0,0.0,0.0]],[[0.0,0.0,0.0,1.0],[1.0,1.0,1.0,0.0]]]"},
        {"stageList", R"([{"settings": {"speed": 3}}])",
         R"([{"title":"stage","settings":{"speed":3.0,"loop":false},"times":[]}])"},
        {"grid", "[[1, 2], [], [3]]", "[[1,2],[],[3]]"},
        {"onSteps", R"([[{"target": "@Host", "method": "Destroy"}], []])",
         R"([[{"target":"@Host","method":"Destroy"}],[]])"},
    };
    // All cases run on the same probe, so a field named twice starts its second case with the
    // value from the first.
    for (const Case& c : cases)
        EXPECT_EQ(RoundTrip(c.field, c.json), c.written) << c.field << " = " << c.json;
}

TEST_F(TypeRegistryTest, RotationsAreWrittenAsEulerDegrees) {
    // The returned text is not compared, since a rotation turned into Euler angles may come back
    // with slightly different digits. The tests measure the angle between rotations instead.
    RoundTrip("turn", "[10, 90, 0]");
    Quaternion expected = Quaternion::Euler(10.0f, 90.0f, 0.0f);
    EXPECT_NEAR(Quaternion::Angle(probe->turn, expected), 0.0f, 1e-3f);
    std::string error;
    FieldValue value;
    ASSERT_TRUE(registry.GetField(*probe, "Probe", "turn", value, error));
    const FieldInfo* info = registry.FindField(*registry.Find("Probe"), "turn");
    FieldValue again;
    // Writes the stored rotation as text and reads that text again, which shows that the written
    // degrees still describe the same rotation to within a thousandth of a degree.
    ASSERT_TRUE(FieldJson::Read(FieldJson::Write(value, info->type, registry), info->type, registry,
                                &Active(), again, error))
        << error;
    EXPECT_NEAR(Quaternion::Angle(*again.As<Quaternion>(), expected), 0.0f, 1e-3f);

    // Lists of rotations too: each element as its Euler degrees.
    RoundTrip("turns", "[[0, 0, 0], [30, -45, 10]]");
    // Stops the test if the list has the wrong length, since the elements are indexed next.
    ASSERT_EQ(probe->turns.size(), 2u);
    EXPECT_NEAR(Quaternion::Angle(probe->turns[0], Quaternion::identity), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(probe->turns[1], Quaternion::Euler(30.0f, -45.0f, 10.0f)), 0.0f,
                1e-3f);
}

TEST_F(TypeRegistryTest, ValuesThatDoNotFitAreRefusedWithTheReason) {
    // The reason is only a part of the full message, so a case can pin down the wording that
    // matters and leave out the rest.
    struct Case {
        const char* field;
        const char* json;
        const char* reason;
    };
    // Reasons that begin with a slash also fix the place of the fault inside the value, as a JSON
    // pointer: "/1/loop" is the member loop of the second element. A slash within a name is
    // escaped as ~1, which turns "a/b" into "/a~1b". The count 3000000000 is whole but above the
    // int limit of 2147483647, while 1.5 is in range but not whole. In a mask list each number is
    // a layer index, so 40 and 4294967296 are both refused.
    const Case cases[] = {
        {"flag", "1", "expected true or false, got number 1"},
        {"count", "1.5", "expected a whole number"},
        {"count", "3000000000", "out of range"},
        {"weight", "\"heavy\"", "expected a number, got string \"heavy\""},
        {"mode", "\"Fly\"", "unknown enum member \"Fly\" of Mode (Walk, Run, Sprint)"},
        {"offset", "[1, 2]", "expected [x, y, z]"},
        {"tint", "\"#GG0000\"", "expected [r, g, b]"},
        {"mask", "[\"Nowhere\"]", "/0: unknown layer \"Nowhere\""},
        {"mask", "[40]", "not in 0..31"},
        {"mask", "[4294967296]", "not in 0..31"},
        {"other", "\"Target\"", "expected a path"},
        {"other", "\"@Target:Probe\"", "names a component"},
        {"other", "\"@Nobody\"", "dangling reference \"@Nobody\""},
        {"victim", "\"@Target:Marker\"", "has no Marker component"},
        {"curveAsset", "\"Missing\"", "unknown AnimationCurve asset \"Missing\""},
        {"curve", "[[0, 1], [0, 2]]", "two keys at time"},
        {"settings", "{\"speedy\": 1}", "/speedy: unknown field \"speedy\" of Settings"},
        {"stages", "[{}, {\"loop\": 2}]", "/1/loop: wrong value type"},
        {"onHit", "[{\"target\": \"@Target\", \"method\": \"Fly\"}]",
         "/0/method: unknown method \"Fly\" of SceneObject"},
        {"onHit", "[{\"target\": \"@Target\", \"method\": \"SetActive\"}]", "takes 1 arguments"},
        {"onHit", "[{\"target\": \"@Target:Probe\", \"method\": \"Heal\", \"arg\": \"x\"}]",
         "/0/arg: wrong value type"},
        {"count", "{", "malformed JSON"},
        {"surface", "\"Ramp\"", "unknown Surface asset \"Ramp\""},  // a curve of that name
        {"spawn", "\"Ice\"", "unknown Template asset \"Ice\""},
        {"stage", R"({"settings": {"loop": 1}})", "/settings/loop: wrong value type"},
        {"stage", R"({"a/b": 1})", "/a~1b: unknown field \"a/b\" of Stage"},
        {"modes", R"(["Walk", "Fly"])", "/1: unknown enum member \"Fly\""},
        {"victims", R"(["@Nobody"])", "/0: dangling reference \"@Nobody\""},
        {"grid", R"([[1], ["x"]])", "/1/0: wrong value type: expected a whole number"},
        {"turns", "[[0, 90]]", "/0: wrong value type: expected Euler angles"},
        {"onSteps", R"([[{"target": "@Host", "method": "Destroy", "arg": 1}]])",
         "/0/0: Destroy takes 0 arguments"},
    };
    const TypeInfo* type = registry.Find("Probe");
    for (const Case& c : cases) {
        const FieldInfo* info = registry.FindField(*type, c.field);
        ASSERT_NE(info, nullptr);
        FieldValue value;
        std::string error;
        // The refusal must come from reading alone. Nothing is set on the probe here, so a bad
        // value is caught before it gets near a component.
        EXPECT_FALSE(FieldJson::Read(c.json, info->type, registry, &Active(), value, error))
            << c.field << " = " << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << c.field << " = " << c.json << ": " << error;
    }
}

TEST_F(TypeRegistryTest, TypesAreFoundByNameCppTypeAndBase) {
    const TypeInfo* type = registry.Find("Probe");
    ASSERT_NE(type, nullptr);
    // Lookup by name, by C++ type and by live object must give the same TypeInfo, not just an
    // equal one, as the tests compare these by pointer.
    EXPECT_EQ(registry.Find<Probe>(), type);
    EXPECT_EQ(registry.TypeOf(*probe), type);
    EXPECT_TRUE(registry.IsA(*type, "IDamageable"));
    // A type counts as its bases and interfaces as well as itself, whether they are engine classes
    // or, like IDamageable, something gameplay code can ask for.
    EXPECT_TRUE(registry.IsA(*type, "Component"));
    EXPECT_FALSE(registry.IsA(*type, "Transform"));
    // Fields of the base come along.
    EXPECT_NE(registry.FindField(*type, "enabled"), nullptr);
    std::vector<const FieldInfo*> all;
    registry.AllFields(*type, all);
    ASSERT_FALSE(all.empty());
    // Inherited fields come before the type's own, so a listing starts with "enabled" from
    // Component.
    EXPECT_EQ(all.front()->name, "enabled");
    // The float literal matters: field values carry their kind, and the default of a float field
    // is expected as a float, that of an int field as an int.
    EXPECT_EQ(registry.FindField(*type, "radius")->defaultValue(), FieldValue(0.5f));
    EXPECT_EQ(registry.FindField(*type, "count")->defaultValue(), FieldValue(3));
    // An empty create function marks types that cannot be added by name: Component is only a base,
    // and Transform is not created this way either.
    EXPECT_FALSE(registry.Find("Component")->create);
    EXPECT_FALSE(registry.Find("Transform")->create);
}

TEST_F(TypeRegistryTest, MethodsAreCalledByNameWithCheckedArguments) {
    std::string error;
    FieldValue result;
    FieldValue four(4);
    // Arguments are passed as a pointer and a count, so a single value needs no array. An empty
    // pair of braces stands for no arguments.
    ASSERT_TRUE(registry.Invoke(*probe, "Probe", "Twice", {&four, 1}, result, error)) << error;
    EXPECT_EQ(result, FieldValue(8));

    FieldValue ten(10);  // a whole number passes for a float argument
    // The method is called through the interface name although the object is passed as a Probe, so
    // the registry has to find its way from one to the other.
    ASSERT_TRUE(registry.Invoke(*probe, "IDamageable", "TakeDamage", {&ten, 1}, result, error));
    ASSERT_TRUE(registry.Invoke(*probe, "Probe", "Heal", {&four, 1}, result, error));
    // The value follows from 100 - 10 + 4, so both calls above must have reached the same
    // component.
    EXPECT_EQ(probe->health, 94.0f);

    // The number of arguments is checked before the call, and the message gives the number the
    // method takes.
    EXPECT_FALSE(registry.Invoke(*probe, "Probe", "Twice", {}, result, error));
    EXPECT_NE(error.find("wrong arguments for Probe.Twice (takes 1)"), std::string::npos) << error;
    FieldValue word("x");
    EXPECT_FALSE(registry.Invoke(*probe, "Probe", "Heal", {&word, 1}, result, error));
    EXPECT_FALSE(registry.Invoke(*probe, "Probe", "Fly", {}, result, error));
    EXPECT_NE(error.find("no method \"Fly\""), std::string::npos);
    // The named type must fit the object that is passed in. The probe is no Marker, so the call is
    // refused instead of treating the object as something it is not.
    EXPECT_FALSE(registry.Invoke(*probe, "Marker", "Destroy", {}, result, error));
    EXPECT_NE(error.find("not a Marker"), std::string::npos) << error;

    // Every object can be switched off and destroyed by name.
    FieldValue off(false);
    ASSERT_TRUE(registry.Invoke(*target, "SceneObject", "SetActive", {&off, 1}, result, error));
    EXPECT_FALSE(target->ActiveSelf());
    // The reference is taken while the object is alive and tests false once it is gone, so the
    // check below never has to touch the destroyed object through the raw pointer.
    Ref<SceneObject> gone(target);
    ASSERT_TRUE(registry.Invoke(*target, "SceneObject", "Destroy", {}, result, error));
    // The world takes one step before the check, which leaves room for destruction that is not
    // carried out at once.
    world.Step(0.02f);
    EXPECT_FALSE(gone);
}

TEST_F(TypeRegistryTest, GenericAccessReportsUnknownNamesAndWrongKinds) {
    std::string error;
    FieldValue value;
    EXPECT_FALSE(registry.GetField(*probe, "Nope", "count", value, error));
    EXPECT_EQ(error, "unknown type \"Nope\"");
    EXPECT_FALSE(registry.GetField(*probe, "Probe", "nope", value, error));
    EXPECT_EQ(error, "type Probe has no field \"nope\"");
    // The field exists but the value is text, so the message names the kind the field expects. The
    // check after it makes sure the default of 3 survived the refusal.
    EXPECT_FALSE(registry.SetField(*probe, "Probe", "count", FieldValue("seven"), error));
    EXPECT_EQ(error, "wrong value type for Probe.count (expects int)");
    EXPECT_EQ(probe->count, 3);

    // The object's own fields, for probes of ".position" and ".active".
    SceneObject& host = probe->GetSceneObject();
    ASSERT_TRUE(
        registry.SetField(host, "SceneObject", "position", FieldValue(Vector3(1, 2, 3)), error));
    EXPECT_EQ(host.GetTransform().Position(), Vector3(1, 2, 3));
    ASSERT_TRUE(registry.GetField(host, "SceneObject", "active", value, error));
    EXPECT_EQ(value, FieldValue(true));
    ASSERT_TRUE(registry.SetField(host.GetTransform(), "Transform", "localScale",
                                  FieldValue(Vector3(2, 2, 2)), error));
    EXPECT_EQ(host.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace engine::testing_scenefile

namespace engine::testing_scenefile {
namespace {

// A component that describes its own fields next to its class.
class Gauge : public Component {
public:
    // The accessors are what the description below registers, so reads and writes by name run
    // through them and not straight to the private member.
    float GetLevel() const { return level; }
    void SetLevel(float value) { level = value; }
    bool IsFull() const { return level >= 1.0f; }

    // The registry picks this up when the type is added, so no separate list of fields is needed.
    // As a member it can also name the private fields directly. A Setting can be written, either
    // through a getter and setter or through the member itself, while a State can only be read.
    static void Describe(TypeBuilder<Gauge>& type) {
        // The range goes up to 2 although the gauge already counts as full at 1, so a level such
        // as 1.5 is both allowed and full.
        type.Setting("level", &Gauge::GetLevel, &Gauge::SetLevel).Unit("m").Range(0.0, 2.0);
        type.Setting("label", &Gauge::label);
        type.State("full", &Gauge::IsFull);
        type.State("ticks", &Gauge::ticks);
    }

private:
    float level = 0.5f;  // m
    std::string label = "tank";
    int ticks = 3;
};

TEST(TypeRegistryLazyAssetTest, ALazyAssetIsMadeOnceOnFirstLookup) {
    TypeRegistry registry;
    int made = 0;
    // The maker counts its runs, which lets the test tell a lookup that makes the asset from one
    // that only finds it.
    registry.AddLazyGlobalAsset<AnimationCurve>("Ramp", [&made] {
        ++made;
        return std::make_shared<AnimationCurve>(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    });
    EXPECT_EQ(made, 0);
    // Looking up another kind neither finds nor makes it; naming no asset finds nothing.
    EXPECT_EQ(registry.FindGlobalAsset("Ramp", typeid(Surface)), nullptr);
    EXPECT_EQ(registry.GlobalAssetName(nullptr), "");
    EXPECT_EQ(made, 0);
    const AssetValue* first = registry.FindGlobalAsset("Ramp", typeid(AnimationCurve));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->asset, nullptr);
    // A lookup by name alone must give the asset made by the lookup before it. The equal pointers
    // and the count of 1 show that it was kept and not made again.
    const AssetValue* again = registry.FindGlobalAsset("Ramp");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->asset, first->asset);
    EXPECT_EQ(made, 1);
    // Once made, the asset can be traced back from its pointer to its name.
    EXPECT_EQ(registry.GlobalAssetName(first->asset), "Ramp");
    // Replacing it with a made asset drops the maker.
    auto other = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    // The same name is registered again, this time with a finished asset. Later lookups must
    // return that one, and the count stays at 1 because the maker is not run any more.
    registry.AddGlobalAsset("Ramp", other);
    EXPECT_EQ(registry.FindGlobalAsset("Ramp")->asset, other);
    EXPECT_EQ(made, 1);
}

TEST(TypeRegistryDescribeTest, ASelfDescribedTypeHasSettingsAndReadOnlyState) {
    TypeRegistry registry;
    // Component comes from the core types, so they are registered before a type that derives from
    // it.
    RegisterCoreTypes(registry);
    registry.Add<Gauge>("Gauge");
    const TypeInfo* type = registry.Find("Gauge");
    ASSERT_NE(type, nullptr);
    const FieldInfo* level = registry.FindField(*type, "level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->writable);
    EXPECT_EQ(level->unit, "m");
    EXPECT_TRUE(level->hasRange);
    EXPECT_EQ(level->maxValue, 2.0);

    World world;
    SceneObject& object = world.Scenes().ActiveScene().CreateObject("G");
    Gauge& gauge = object.AddComponent<Gauge>();
    std::string error;
    // The level 1.5 lies within 0 to 2 and reaches the limit of 1.0 in IsFull, so the state read
    // next must be true. It is computed by the getter at the time of reading.
    EXPECT_TRUE(registry.SetField(gauge, "Gauge", "level", FieldValue(1.5f), error)) << error;
    FieldValue value;
    EXPECT_TRUE(registry.GetField(gauge, "Gauge", "full", value, error)) << error;
    EXPECT_EQ(value, FieldValue(true));
    // One state comes from a getter and the other from a plain member, and both must refuse
    // writes. For "ticks" the value is an int like the member, so the refusal is due to its being
    // state and not to a wrong kind.
    for (const char* state : {"full", "ticks"}) {
        EXPECT_FALSE(registry.SetField(gauge, "Gauge", state, FieldValue(1), error)) << state;
        EXPECT_NE(error.find("run-time state"), std::string::npos) << error;
    }
}

// What a description checks, on every write path: values outside the range and numbers that are
// not finite are refused with one message naming object, component, field and value.
class DescribedValidationTest : public SceneFileTest {
protected:
    // The base class is constructed first, so its registry exists by now, and the type is known
    // before any test body loads a scene that uses it.
    DescribedValidationTest() { registry.Add<Gauge>("Gauge"); }
};

TEST_F(DescribedValidationTest, SetFieldRefusesNonFiniteAndOutOfRangeValues) {
    Gauge& gauge = Active().CreateObject("Tank").AddComponent<Gauge>();
    struct Case {
        FieldValue value;
        const char* message;
    };
    // Infinity is also outside the range, yet its message speaks of a finite number, so finiteness
    // is checked before the range. The whole number -1 is accepted as a kind of value for a float
    // field and refused only for its size.
    const Case cases[] = {
        {FieldValue(2.5f), "Tank: Gauge.level = 2.5 is outside 0 to 2 m"},
        {FieldValue(-1), "Tank: Gauge.level = -1 is outside 0 to 2 m"},
        {FieldValue(std::nanf("")), "Tank: Gauge.level = nan is not a finite number"},
        {FieldValue(INFINITY), "Tank: Gauge.level = inf is not a finite number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(registry.SetField(gauge, "Gauge", "level", c.value, error));
        EXPECT_EQ(error, c.message);
        // The level is still the default of 0.5 after each case, so every case starts from the
        // same state.
        EXPECT_EQ(gauge.GetLevel(), 0.5f) << "a refused value leaves the field alone";
    }
    std::string error;
    // Uses the upper limit itself, given as a whole number, to show that the limit belongs to the
    // range and that an int is converted.
    EXPECT_TRUE(registry.SetField(gauge, "Gauge", "level", FieldValue(2), error)) << error;
    EXPECT_EQ(gauge.GetLevel(), 2.0f) << "the range is inclusive";

    // Without a range only finiteness is checked; vectors component by component.
    Probe& probe = Active().CreateObject("Box").AddComponent<Probe>();
    // A huge negative weight passes because the field has no range and the number is finite.
    EXPECT_TRUE(registry.SetField(probe, "Probe", "weight", FieldValue(-1e30f), error)) << error;
    // One bad component is enough to refuse the whole vector. The message shows all three, and the
    // default of (0, 1, 0) must remain with no component written.
    EXPECT_FALSE(
        registry.SetField(probe, "Probe", "offset", FieldValue(Vector3(1.0f, NAN, 0.0f)), error));
    EXPECT_EQ(error, "Box: Probe.offset = [1, nan, 0] is not a finite number");
    EXPECT_EQ(probe.offset, Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(DescribedValidationTest, TheSceneLoaderRefusesOutOfRangeValuesAndState) {
    // Catches the log lines of the load, so the test can read the errors that the loader reports.
    LogCapture log;
    EXPECT_FALSE(LoadScene(R"({"objects": [
        {"name": "Tank", "components": [{"type": "Gauge", "fields": {"level": 3}}]},
        {"name": "Full", "components": [{"type": "Gauge", "fields": {"ticks": 1}}]}]})"));
    // Two objects are wrong, but there is one error line in all. The loader therefore goes on
    // after the first problem and reports the problems together.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& line = log.Lines()[0].text;
    // The loader puts the place in the file in front of the message that SetField gives for the
    // same fault, so both write paths share their wording.
    EXPECT_NE(line.find("/objects/0/components/0/fields/level: Tank: Gauge.level = 3 is outside "
                        "0 to 2 m"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("/objects/1/components/0/fields/ticks: Gauge.ticks is run-time state"),
              std::string::npos)
        << line;
    // The same object with a level inside the range loads, which shows that the value caused the
    // refusal and not the form of the scene.
    EXPECT_TRUE(LoadScene(R"({"objects": [
        {"name": "Tank", "components": [{"type": "Gauge", "fields": {"level": 1.25}}]}]})"));
    EXPECT_EQ(Get<Gauge>("Tank")->GetLevel(), 1.25f);
}

TEST_F(DescribedValidationTest, DefaultsComeFromOneCachedInstanceAndBasesByPointer) {
    const TypeInfo* type = registry.Find("Gauge");
    ASSERT_TRUE(type->prototype);
    // Comparing the two results by pointer shows that the second call returns the instance made by
    // the first. Defaults are read from it.
    EXPECT_EQ(type->prototype(), type->prototype()) << "made once, then kept";
    EXPECT_EQ(registry.FindField(*type, "level")->defaultValue(), FieldValue(0.5f));
    EXPECT_EQ(registry.FindField(*type, "label")->defaultValue(), FieldValue("tank"));
    // This default is not stored anywhere: the getter runs on the prototype, whose level of 0.5 is
    // below 1.0.
    EXPECT_EQ(registry.FindField(*type, "full")->defaultValue(), FieldValue(false));
    ASSERT_EQ(type->baseTypes.size(), 1u);
    // Gauge was added without naming a base, and it still gets Component as its single base.
    EXPECT_EQ(type->baseTypes[0], registry.Find("Component"));

    // A base registered after the type that names it is found once it exists.
    struct Late : Component {};
    struct Later : Late {};
    TypeRegistry order;
    RegisterCoreTypes(order);
    // The base is given by name only, and no type of that name exists yet. Registering in this
    // order must not fail.
    order.Add<Later>("Later", "Late");
    // The entry is there but null until the base is registered, so code that walks baseTypes has
    // to expect null.
    EXPECT_EQ(order.Find("Later")->baseTypes[0], nullptr);
    // The accessors are inherited from Component and registered through Late under a new name, so
    // finding "enabledTwice" on Later can only work by way of Late.
    order.AddAbstract<Late>("Late").Setting("enabledTwice", &Late::Enabled, &Late::SetEnabled);
    // Type information is looked up again here instead of reusing an earlier pointer, and the link
    // from Later to Late must now be filled in.
    EXPECT_EQ(order.Find("Later")->baseTypes[0], order.Find("Late"));
    EXPECT_NE(order.FindField(*order.Find("Later"), "enabledTwice"), nullptr);
    // The chain runs over two steps, from Later to Late and from there to Component, which Late
    // gets without naming it.
    EXPECT_TRUE(order.IsA(*order.Find("Later"), "Component"));
}

}  // namespace
}  // namespace engine::testing_scenefile
