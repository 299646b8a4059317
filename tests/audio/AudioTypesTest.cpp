/*
 * Checks that an audio component can be created, read, written and invoked by string name through
 * a TypeRegistry. The fixture registers the core types and then the audio types, adds a
 * capture-output audio system to a world and publishes one clip as a global asset. The tests find
 * the type by name, go through the registry to reach a component's fields and operations, and
 * compare the outcome with the typed component or with the events the capture backend recorded.
 */
#include "engine/audio/AudioTypes.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureBackend.h"
#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

struct AudioTypesTest : ::testing::Test {
    TypeRegistry registry;
    World world;
    // Members initialise in declaration order, so world has to stay above audio, whose initialiser
    // adds a system to it.
    AudioSystem& audio = world.AddSystem<AudioSystem>(AudioOutput::Capture);
    AudioClipRef beep = AudioClip::Create("beep", std::vector<float>(4800, 0.25f), 48000);

    AudioTypesTest() {
        RegisterCoreTypes(registry);
        RegisterAudioTypes(registry);
        // The cast drops const without copying the clip, so the asset and beep share one object
        // and the clip test can compare them by pointer.
        registry.AddGlobalAsset("beep", std::const_pointer_cast<AudioClip>(beep));
    }
};

TEST_F(AudioTypesTest, FieldsHaveTheirDefaultsAndCanBeSetByName) {
    const TypeInfo* type = registry.Find("AudioSource");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(registry.IsA(*type, "Component"));
    struct Case {
        const char* field;
        FieldValue defaultValue;
        FieldValue newValue;
    };
    auto& object = SceneObject::Create("Speaker");
    Component& c = type->create(object);
    // Each new value differs from its default, so a setter that silently did nothing would fail
    // the last comparison.
    for (const Case& k : {Case{"loop", false, true}, Case{"pitch", 1.0f, 2.0f},
                          Case{"volume", 1.0f, 0.25f}, Case{"playOnCreate", true, false},
                          Case{"spatialBlend", 0.0f, 1.0f}, Case{"minDistance", 1.0f, 2.0f},
                          Case{"maxDistance", 500.0f, 50.0f}, Case{"mute", false, true}}) {
        SCOPED_TRACE(k.field);
        const FieldInfo* field = registry.FindField(*type, k.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->defaultValue);
        EXPECT_EQ(field->defaultValue(), k.defaultValue);
        FieldValue value;
        std::string error;
        ASSERT_TRUE(registry.GetField(c, "AudioSource", k.field, value, error)) << error;
        // The default declared in the registry and the value in a fresh component are checked
        // separately, which catches the two drifting apart.
        EXPECT_EQ(value, k.defaultValue);
        ASSERT_TRUE(registry.SetField(c, "AudioSource", k.field, k.newValue, error)) << error;
        ASSERT_TRUE(registry.GetField(c, "AudioSource", k.field, value, error));
        EXPECT_EQ(value, k.newValue);
    }
}

TEST_F(AudioTypesTest, ClipsComeFromGlobalAssetsAndOperationsRunByName) {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    const AssetValue* asset = registry.FindGlobalAsset("beep", typeid(AudioClip));
    ASSERT_NE(asset, nullptr);
    std::string error;
    ASSERT_TRUE(registry.SetField(source, "AudioSource", "clip", FieldValue(*asset), error))
        << error;
    EXPECT_EQ(source.Clip(), beep);

    FieldValue result;
    ASSERT_TRUE(registry.Invoke(source, "AudioSource", "Play", {}, result, error)) << error;
    FieldValue playing;
    ASSERT_TRUE(registry.GetField(source, "AudioSource", "isPlaying", playing, error));
    // No frame is stepped after Play, so the short clip has had no time to run out.
    EXPECT_EQ(playing, FieldValue(true));
    const FieldValue args[] = {FieldValue(*asset), FieldValue(0.5f)};
    ASSERT_TRUE(registry.Invoke(source, "AudioSource", "PlayOneShot", args, result, error))
        << error;
    EXPECT_EQ(audio.Capture()->Count(AudioEvent::Kind::OneShot, "beep"), 1u);
    ASSERT_TRUE(registry.SetField(source, "AudioSource", "isPlaying", false, error));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NE(registry.Find("AudioListener"), nullptr);
}

}  // namespace
