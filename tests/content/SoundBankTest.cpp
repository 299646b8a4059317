/*
 * Checks the bank of generated sounds: which clips it holds, how long and loud they are, and that
 * building it again gives identical samples. The tests build their own banks and compare clips
 * sample by sample, so a change in synthesis that depends on anything varying between builds shows
 * up. The last two tests cover the two ways into a type registry, handing over the clips of a
 * finished bank or making each clip when it is first looked up.
 */
#include "content/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace tarnwick::content;

namespace {

TEST(SoundBankTest, EveryNeededSoundExistsAndIsSmallAndSane) {
    const SoundBank bank = SoundBank::Build();
    std::vector<std::string> names = {
        "Sounds/Damage",          "Sounds/FallImpact",      "Sounds/Heartbeat",
        "Sounds/Death",           "Sounds/Respawn",         "Sounds/Bike/EngineStart",
        "Sounds/Bike/EngineIdle", "Sounds/Bike/EngineHigh", "Sounds/Bike/GearChange",
        "Sounds/Bike/Skid",       "Sounds/UI/Click"};
    for (Surface s : SURFACES) {
        // Variants are numbered from 1, so the last one is FOOTSTEP_VARIANTS itself.
        for (int v = 1; v <= SoundBank::FOOTSTEP_VARIANTS; ++v)
            names.push_back(SoundBank::FootstepName(s, v));
        names.push_back(SoundBank::JumpName(s));
        names.push_back(SoundBank::LandName(s));
    }
    // The loop below finds missing sounds; this count finds extra ones. A sound added to the bank
    // has to be added to the list above too.
    EXPECT_EQ(bank.All().size(), names.size());
    std::size_t totalSamples = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::AudioClipRef clip = bank.Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 2.0f);
        float peak = 0.0f;
        for (float v : clip->Samples()) {
            // Checked for each sample because the peak would hide a NaN: std::max(peak, NaN) keeps
            // peak, since the comparison is false.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        // The lower bound catches clips that are silent or too faint, the upper one leaves
        // headroom below full scale at 1.0.
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 0.81f);
        totalSamples += clip->Samples().size();
    }
    // The limit is 4 MiB for the whole bank, which is 1048576 float samples over all clips
    // together.
    EXPECT_LT(totalSamples * sizeof(float), 4u * 1024u * 1024u);
    EXPECT_EQ(bank.Get("Sounds/Nothing"), nullptr);
}

TEST(SoundBankTest, BuildingTwiceGivesTheSameSamples) {
    const SoundBank a = SoundBank::Build();
    const SoundBank b = SoundBank::Build();
    ASSERT_EQ(a.All().size(), b.All().size());
    // Compares by position, so the order of the clips must be repeatable as well as their samples.
    for (std::size_t i = 0; i < a.All().size(); ++i)
        EXPECT_EQ(a.All()[i].second->Samples(), b.All()[i].second->Samples()) << a.All()[i].first;
}

TEST(SoundBankTest, FootstepVariantsDiffer) {
    const SoundBank bank = SoundBank::Build();
    for (Surface s : SURFACES) {
        // A set keeps one copy of equal vectors, so two variants with the same samples would leave
        // it smaller than the variant count.
        std::set<std::vector<float>> distinct;
        for (int v = 1; v <= SoundBank::FOOTSTEP_VARIANTS; ++v)
            distinct.insert(bank.Get(SoundBank::FootstepName(s, v))->Samples());
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(SoundBank::FOOTSTEP_VARIANTS))
            << SurfaceName(s);
    }
}

TEST(SoundBankTest, EngineLoopsRepeatWithoutASeamAndOneShotsEndQuietly) {
    const SoundBank bank = SoundBank::Build();
    for (const char* name : {"Sounds/Bike/EngineIdle", "Sounds/Bike/EngineHigh"}) {
        SCOPED_TRACE(name);
        const auto& s = bank.Get(name)->Samples();
        // The jump from the last sample to the first is no bigger than a usual step inside.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // When the clip loops, the last sample is followed by the first, so this difference is one
        // more step of the wave. If it were larger than the steps inside, the loop would click.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
        EXPECT_NEAR(bank.Get(name)->Length(), 1.0f, 0.01f);
    }
    for (const char* name : {"Sounds/Damage", "Sounds/UI/Click", "Sounds/Heartbeat"}) {
        const auto& s = bank.Get(name)->Samples();
        // One-shots start and stop against silence, so a first or last sample away from zero would
        // be heard as a click.
        EXPECT_LT(std::fabs(s.front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << name;
    }
}

TEST(SoundBankTest, ClipsBecomeGlobalAssetsByName) {
    const SoundBank bank = SoundBank::Build();
    engine::TypeRegistry registry;
    bank.RegisterAssets(registry);
    const engine::AssetValue* asset =
        registry.FindGlobalAsset("Sounds/Heartbeat", typeid(engine::AudioClip));
    ASSERT_NE(asset, nullptr);
    // The registry shares the bank's own clip instead of a copy, hence the pointer comparison.
    EXPECT_EQ(asset->asset.get(), bank.Get("Sounds/Heartbeat").get());
}

TEST(SoundBankTest, LazilyRegisteredClipsAreMadeOnLookupWithTheSameSamples) {
    const SoundBank bank = SoundBank::Build();
    engine::TypeRegistry registry;
    // No bank is passed here, so the registry cannot share the clips of the one above. The loop
    // therefore compares samples, not pointers, with that bank as the reference.
    SoundBank::RegisterLazily(registry);
    for (const auto& [name, clip] : bank.All()) {
        const engine::AssetValue* asset = registry.FindGlobalAsset(name, typeid(engine::AudioClip));
        ASSERT_NE(asset, nullptr) << name;
        const auto* made = static_cast<const engine::AudioClip*>(asset->asset.get());
        EXPECT_EQ(made->Samples(), clip->Samples()) << name;
        // Made once: a second lookup gives the very same clip.
        EXPECT_EQ(registry.FindGlobalAsset(name)->asset, asset->asset) << name;
    }
}

}  // namespace
