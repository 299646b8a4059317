/*
 * Exercises a surface entry, which ties a physics material or a texture to its step, jump and land
 * sounds, and the list that holds such entries. The material and texture decide equality, hashing
 * and emptiness, while the sounds are payload that can be replaced by range or by element. Both
 * classes answer an index outside their range with an empty result instead of failing.
 */
#include "game/character/FootstepProperty.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "engine/math/Random.h"
#include "game/character/FootstepProperties.h"

using Tarnwick::Runtime::FootstepProperties;
using Tarnwick::Runtime::FootstepProperty;

namespace {

engine::AudioClipRef Clip(const char* name) {
    return engine::AudioClip::Create(name, std::vector<float>(16, 0.0f), 44100);
}

TEST(FootstepPropertyTest, EqualityIsTheSameMaterialAndTexture) {
    auto wood = std::make_shared<engine::PhysicMaterial>("Wood");
    auto grass = std::make_shared<engine::Texture>("grass", engine::Image(1, 1));
    const FootstepProperty a(wood, nullptr, {Clip("a")}, {}, {});
    const FootstepProperty b(wood, nullptr, {Clip("b"), Clip("c")}, {Clip("j")}, {});
    EXPECT_EQ(a, b);  // the sounds do not count
    EXPECT_TRUE(a.Equals(b));
    // A second material that is also called "Wood" is a different object, so entries compare by
    // identity and not by name.
    EXPECT_NE(
        a, FootstepProperty(std::make_shared<engine::PhysicMaterial>("Wood"), nullptr, {}, {}, {}));
    EXPECT_NE(a, FootstepProperty(wood, grass, {}, {}, {}));
    EXPECT_EQ(std::hash<FootstepProperty>{}(a), std::hash<FootstepProperty>{}(b));
    EXPECT_TRUE(FootstepProperty::Empty.IsEmpty());
    // Having a sound does not make an entry non-empty when it has neither material nor texture to
    // be found by.
    EXPECT_TRUE(FootstepProperty(nullptr, nullptr, {Clip("x")}, {}, {}).IsEmpty());
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_TRUE(a.ComparePhysicMaterial(wood.get()));
    EXPECT_FALSE(a.ComparePhysicMaterial(nullptr));
    // Null never matches, even though the texture of a is itself null. Otherwise a material-only
    // entry would match a lookup that found no texture.
    EXPECT_FALSE(a.CompareTexture(nullptr));
}

TEST(FootstepPropertyTest, ListsByElementAndARandomStep) {
    FootstepProperty p;
    EXPECT_EQ(p.GetRandomStepSound(), nullptr);
    p.SetStepSoundsRange({Clip("1"), Clip("2"), Clip("3")});
    EXPECT_EQ(p.GetStepSoundsLength(), 3);
    p.SetStepSound(1, Clip("two"));
    EXPECT_EQ(p.GetStepSound(1)->Name(), "two");
    EXPECT_EQ(p.GetStepSound(3), nullptr);  // outside: none, and nothing written
    p.SetStepSound(-1, Clip("x"));
    EXPECT_EQ(p.GetStepSoundsLength(), 3);
    p.SetLandSoundsRange({Clip("land")});
    EXPECT_EQ(p.GetLandSound(0)->Name(), "land");
    EXPECT_EQ(p.GetJumpSoundsLength(), 0);

    // A fixed seed keeps the draws repeatable. With three clips drawn evenly, the chance that 200
    // draws miss one of them is about 3 * (2/3)^200, which is practically zero.
    engine::Random::Global().InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(p.GetRandomStepSound()->Name());
    EXPECT_EQ(seen, (std::set<std::string>{"1", "two", "3"}));
}

TEST(FootstepPropertiesTest, AnIndexedListOfSurfaces) {
    FootstepProperties list;
    EXPECT_EQ(list.GetLength(), 0);
    EXPECT_TRUE(list.GetProperty(0).IsEmpty());
    auto metal = std::make_shared<engine::PhysicMaterial>("Metal");
    list.SetProperties({FootstepProperty::Empty, FootstepProperty::Empty});
    list.SetProperty(1, FootstepProperty(metal, nullptr, {}, {}, {}));
    list.SetProperty(5, FootstepProperty(metal, nullptr, {}, {}, {}));  // ignored
    EXPECT_EQ(list.GetLength(), 2);
    EXPECT_EQ(list.GetProperty(1).GetPhysicMaterial(), metal);
    EXPECT_EQ(list.GetProperties().size(), 2u);
}

}  // namespace
