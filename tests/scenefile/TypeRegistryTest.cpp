#include "engine/scenefile/TypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

enum class Mode { Walk, Run, Sprint };

struct Settings {
    float speed = 2.0f;
    bool loop = false;
    bool operator==(const Settings&) const = default;
};

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float amount) = 0;
};

class Probe : public Component, public IDamageable {
public:
    bool flag = false;
    int count = 3;
    float weight = 1.5f;
    std::string label = "probe";
    Mode mode = Mode::Run;
    Vector2 size{1.0f, 2.0f};
    Vector3 offset{0.0f, 1.0f, 0.0f};
    Quaternion turn = Quaternion::identity;
    Color tint = Color::white;
    LayerMask mask = LayerMask::Only(21);
    Ref<SceneObject> other;
    Ref<IDamageable> victim;
    std::shared_ptr<AnimationCurve> curveAsset;
    AnimationCurve curve;
    Settings settings;
    std::vector<Settings> stages;
    std::vector<int> numbers;
    CallbackList onHit;
    float health = 100.0f;

    float GetRadius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    bool RootMotion() const { return rootMotion_; }
    void RootMotion(bool on) { rootMotion_ = on; }
    void TakeDamage(float amount) override { health -= amount; }
    int Twice(int v) const { return 2 * v; }

private:
    float radius_ = 0.5f;
    bool rootMotion_ = true;
};

void RegisterProbe(TypeRegistry& reg) {
    reg.AddEnum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Sprint", Mode::Sprint}});
    reg.AddRecord<Settings>("Settings")
        .Field("speed", &Settings::speed)
        .Field("loop", &Settings::loop);
    reg.AddInterface<IDamageable>("IDamageable").Method("TakeDamage", &IDamageable::TakeDamage);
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
        .Field("curveAsset", &Probe::curveAsset)
        .Field("curve", &Probe::curve)
        .Field("settings", &Probe::settings)
        .Field("stages", &Probe::stages)
        .Field("numbers", &Probe::numbers)
        .Field("onHit", &Probe::onHit)
        .Field("health", &Probe::health)
        .Field("radius", &Probe::GetRadius, &Probe::SetRadius)
        .Field("rootMotion", &Probe::RootMotion, &Probe::RootMotion)
        .Method("Twice", &Probe::Twice)
        .Method("Heal", [](Probe& p, float amount) { p.health += amount; });
}

TEST(TypeRegistryTest, CompilesAndFindsTypes) {
    World world;
    TypeRegistry reg;
    RegisterProbe(reg);
    const TypeInfo* probe = reg.Find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(reg.Find<Probe>(), probe);
    EXPECT_TRUE(reg.IsA(*probe, "IDamageable"));
    SceneObject& obj = world.Scenes().ActiveScene().CreateObject("A");
    Component& c = probe->create(obj);
    std::string error;
    FieldValue v;
    ASSERT_TRUE(reg.GetField(c, "Probe", "radius", v, error)) << error;
    EXPECT_EQ(v, FieldValue(0.5f));
    ASSERT_TRUE(reg.SetField(c, "Probe", "rootMotion", FieldValue(false), error)) << error;
    EXPECT_FALSE(static_cast<Probe&>(c).RootMotion());
    FieldValue arg(10.0f);
    FieldValue result;
    ASSERT_TRUE(reg.Invoke(c, "IDamageable", "TakeDamage", {&arg, 1}, result, error)) << error;
    EXPECT_EQ(static_cast<Probe&>(c).health, 90.0f);
}

}  // namespace
}  // namespace engine
