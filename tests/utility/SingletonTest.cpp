#include "game/utility/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

using namespace engine;
using Tarnwick::Utility::ShortTypeName;
using Tarnwick::Utility::Singleton;

namespace {

struct Beacon : Singleton<Beacon> {};
struct Lantern : Singleton<Lantern> {};
struct AbstractSource : Singleton<AbstractSource> {
    virtual float Value() const = 0;
};
struct ConcreteSource : AbstractSource {
    float Value() const override { return 1.0f; }
};

constexpr const char* kDuplicateError =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";

struct SingletonTest : ::testing::Test {
    World world;
    SingletonTest() {
        world.Scenes().RegisterBuilder("Empty", [](Scene&, std::string&) { return true; });
        world.Scenes().RegisterBuilder("WithBeacon", [](Scene& scene, std::string&) {
            scene.CreateObject("SceneBeacon").AddComponent<Beacon>();
            return true;
        });
        world.Scenes().RegisterBuilder("TwoBeacons", [](Scene& scene, std::string&) {
            scene.CreateObject("BeaconA").AddComponent<Beacon>();
            scene.CreateObject("BeaconB").AddComponent<Beacon>();
            return true;
        });
    }
    std::size_t ErrorLines(const LogCapture& log) const {
        std::size_t n = 0;
        for (const auto& line : log.Lines())
            n += line.level == LogLevel::Error && line.text == kDuplicateError;
        return n;
    }
};

TEST_F(SingletonTest, CreatesANamedInstanceThatSurvivesSceneLoads) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    LogCapture log;
    Beacon* first = Beacon::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSceneObject().Name(), "[Singleton] Beacon");
    EXPECT_EQ(first->GetSceneObject().GetScene(), &world.Scenes().PersistentScene());
    EXPECT_EQ(Beacon::Instance(), first);

    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    EXPECT_EQ(Beacon::Instance(), first);
    EXPECT_EQ(world.Find("[Singleton] Beacon"), &first->GetSceneObject());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, AnInstanceFoundInTheSceneServesAndIsNotKeptAcrossLoads) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithBeacon"));
    Beacon* found = Beacon::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSceneObject().Name(), "SceneBeacon");
    Ref<Beacon> ref(found);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    EXPECT_FALSE(ref);
}

TEST_F(SingletonTest, TwoInstancesLogTheErrorOncePerLookupAndOneOfThemServes) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("TwoBeacons"));
    LogCapture log;
    Beacon* served = Beacon::Instance();
    ASSERT_NE(served, nullptr);
    EXPECT_TRUE(served->GetSceneObject().Name() == "BeaconA" ||
                served->GetSceneObject().Name() == "BeaconB");
    EXPECT_EQ(ErrorLines(log), 1u);
    // The second call is answered from the stored instance and does not count again.
    EXPECT_EQ(Beacon::Instance(), served);
    EXPECT_EQ(ErrorLines(log), 1u);
    EXPECT_EQ(world.Find("[Singleton] Beacon"), nullptr);
}

// Leaving a scene and coming back (an ordinary unload) must not switch the service off for the
// rest of the process: the respawn would lose its fade and damage its camera shake.
TEST_F(SingletonTest, AfterASceneUnloadTheNextSceneInstanceServes) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithBeacon"));
    Beacon* first = Beacon::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithBeacon"));  // the first one is destroyed
    EXPECT_FALSE(Beacon::ApplicationIsQuitting());
    Beacon* second = Beacon::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->GetSceneObject(), world.Find("SceneBeacon"));
    EXPECT_EQ(Beacon::Instance(), second);
}

// Only the application quitting stops the answers for good.
struct Candle : Singleton<Candle> {};
TEST_F(SingletonTest, AfterTheApplicationQuitsInstanceAnswersNoneForGood) {
    world.Scenes().RegisterBuilder("WithCandle", [](Scene& scene, std::string&) {
        scene.CreateObject("SceneCandle").AddComponent<Candle>();
        return true;
    });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithCandle"));
    ASSERT_NE(Candle::Instance(), nullptr);
    world.Quit();
    EXPECT_TRUE(Candle::ApplicationIsQuitting());
    EXPECT_EQ(Candle::Instance(), nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithCandle"));
    ASSERT_NE(world.Find("SceneCandle"), nullptr);  // a fresh one is there, yet not served
    EXPECT_EQ(Candle::Instance(), nullptr);
    EXPECT_EQ(world.Find("[Singleton] Candle"), nullptr);
}

TEST_F(SingletonTest, EveryTypeHasItsOwnInstanceAndFlag) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithBeacon"));
    Lantern* lantern = Lantern::Instance();
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(Beacon::Instance(), nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));  // the scene's Beacon goes
    Beacon* made = Beacon::Instance();                  // and a kept one is made
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSceneObject().Name(), "[Singleton] Beacon");
    EXPECT_FALSE(Lantern::ApplicationIsQuitting());
    EXPECT_EQ(Lantern::Instance(), lantern);
}

TEST_F(SingletonTest, AnAbstractTypeIsFoundThroughItsSubclassButNeverCreated) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    EXPECT_EQ(AbstractSource::Instance(), nullptr);
    EXPECT_EQ(world.Find("[Singleton] AbstractSource"), nullptr);

    SceneObject& object = SceneObject::Create("Source");
    ConcreteSource& source = object.AddComponent<ConcreteSource>();
    EXPECT_EQ(AbstractSource::Instance(), &source);
}

namespace nested::deeper {
template <class T>
struct Holder {};
}  // namespace nested::deeper

TEST(ShortTypeNameTest, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(ShortTypeName<Beacon>(), "Beacon");
    EXPECT_EQ(ShortTypeName<nested::deeper::Holder<int>>(), "Holder<int>");
}

}  // namespace

// The quitting flag belongs to the World that quit: a new World in the same process is a new
// game, and its first lookup makes a service again.
struct Torch : Singleton<Torch> {};
TEST(SingletonWorldTest, ANewWorldAfterAQuitServesAgain) {
    {
        World first;
        ASSERT_NE(Torch::Instance(), nullptr);
        first.Quit();
        EXPECT_EQ(Torch::Instance(), nullptr);
    }
    EXPECT_EQ(Torch::Instance(), nullptr);  // no World at all: nothing to find or make one in
    World second;
    EXPECT_FALSE(Torch::ApplicationIsQuitting());
    Torch* made = Torch::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSceneObject().Name(), "[Singleton] Torch");
}
