#include "content/vehicles/VehicleTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/vehicles/BikeAudio.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeSkid.h"
#include "game/vehicles/HeliMovement.h"
#include "game/vehicles/SkidMarksDestr.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Level of the high-revs loop against the idle loop, the gear click and the skid (both loops are
// normalised to the same peak, and the bright high-revs one sounds much louder at equal peak).
constexpr float HIGH_REVS_MIX = 0.45f;

// Bike geometry, metres, in the bike's frame (origin at the wheel-collider centres, 0.42 m above
// the ground at rest; z forward).
constexpr float WHEEL_RADIUS = 0.32f;
constexpr float SUSPENSION_TRAVEL = 0.2f;
// Wheelbase 1.5 m: at full throttle the controller moves the centre of mass back to
// -(2 - wheelbase / 1.4) = -0.93 m, 0.18 m behind the rear axle, and the front comes up at a few
// degrees a second against the full-throttle angular drag: a wheelie the rider holds by the
// throttle (shorter, it loops at once; 1.65 m or longer, the front never rises).
constexpr float AXLE_Z = 0.75f;
constexpr float NORMAL_COM = -0.5f;
// Swing arm: 100 degrees of arm per metre of wheel travel makes it 1 / (100 deg in rad) long.
constexpr float SWING_ARM_LENGTH = 0.573f;

// The bike's clips, found among the synthesised sounds when the templates are registered.
struct BikeClips {
    engine::AudioClipRef start, gear, idle, high, skid;
};

engine::AudioClipRef FindClip(const engine::TypeRegistry& registry, const char* name) {
    const engine::AssetValue* asset = registry.FindGlobalAsset(name, typeid(engine::AudioClip));
    return asset ? std::static_pointer_cast<const engine::AudioClip>(asset->asset) : nullptr;
}

struct Looks {
    std::shared_ptr<Material> paint, frame, chrome, rubber, leather, metal, dark, marker;
};

const Looks& BikeLooks() {
    static const Looks looks = [] {
        Looks l;
        l.paint = Material::Create("Bike Paint", Color(0.75f, 0.08f, 0.06f));
        l.paint->smoothness = 0.8f;
        l.frame = Material::Create("Bike Frame", Color(0.12f, 0.12f, 0.13f));
        l.frame->smoothness = 0.5f;
        l.chrome = Material::Create("Bike Chrome", Color(0.8f, 0.8f, 0.82f));
        l.chrome->smoothness = 0.95f;
        l.rubber = Material::Create("Bike Rubber", Color(0.05f, 0.05f, 0.05f));
        l.leather = Material::Create("Bike Seat", Color(0.1f, 0.07f, 0.05f));
        l.metal = Material::Create("Bike Engine", Color(0.45f, 0.46f, 0.48f));
        l.metal->smoothness = 0.6f;
        l.dark = Material::Create("Bike Dark", Color(0.2f, 0.2f, 0.22f));
        l.marker = Material::Create("Centre of Mass", Color(1.0f, 0.85f, 0.1f));
        l.marker->unlit = true;
        return l;
    }();
    return looks;
}

// A ring about the X axis (a tyre or a rim): `major` from the axle to the tube's centre, `minor`
// the tube's radius.
std::shared_ptr<Mesh> Torus(const char* name, float major, float minor, int around, int tube) {
    auto mesh = std::make_shared<Mesh>(name);
    for (int i = 0; i <= around; ++i) {
        const float u = 2.0f * engine::Mathf::PI * static_cast<float>(i) / around;
        const Vector3 n(0.0f, std::cos(u), std::sin(u));
        for (int j = 0; j <= tube; ++j) {
            const float v = 2.0f * engine::Mathf::PI * static_cast<float>(j) / tube;
            const Vector3 out = n * std::cos(v) + Vector3(1.0f, 0.0f, 0.0f) * std::sin(v);
            mesh->vertices.push_back(n * major + out * minor);
            mesh->normals.push_back(out);
        }
    }
    const auto row = static_cast<std::uint32_t>(tube + 1);
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + row, c = a + 1, d = b + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, b, d, c});
        }
    }
    mesh->MarkChanged();
    return mesh;
}

SceneObject& Part(engine::Scene& scene, engine::Transform& parent, const char* name,
                  const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                  const Vector3& position, const Quaternion& rotation = Quaternion::identity,
                  const Vector3& scale = Vector3::one) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetParent(&parent, false);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalRotation(rotation);
    o.GetTransform().SetLocalScale(scale);
    if (mesh) {
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = material;
    }
    return o;
}

// A straight tube of square section from `from` to `to` (parent space).
SceneObject& Bar(engine::Scene& scene, engine::Transform& parent, const char* name,
                 const Vector3& from, const Vector3& to, float thickness,
                 const std::shared_ptr<Material>& material) {
    const Vector3 d = to - from;
    return Part(scene, parent, name, Mesh::Primitive(engine::PrimitiveType::Cube), material,
                (from + to) * 0.5f, Quaternion::LookRotation(d, Vector3::up),
                {thickness, thickness, d.Magnitude()});
}

SceneObject& Group(engine::Scene& scene, engine::Transform& parent, const char* name,
                   const Vector3& position) {
    return Part(scene, parent, name, nullptr, nullptr, position);
}

// The visible wheel: tyre (the MeshRenderer whose colour shows the wheel's state; its own
// material per bike), rim, spokes and hub, turning about its local X axis.
SceneObject& Wheel(engine::Scene& scene, engine::Transform& collider, const char* name) {
    static const std::shared_ptr<Mesh> tyre = Torus("Tyre", WHEEL_RADIUS - 0.055f, 0.055f, 40, 12);
    static const std::shared_ptr<Mesh> rim = Torus("Rim", WHEEL_RADIUS - 0.11f, 0.014f, 40, 6);
    const Looks& l = BikeLooks();
    auto tyreMaterial = Material::Create(std::string(name) + " Tyre", Color::black);
    tyreMaterial->smoothness = 0.1f;
    SceneObject& wheel =
        Part(scene, collider, name, tyre, tyreMaterial, {0.0f, -SUSPENSION_TRAVEL * 0.5f, 0.0f});
    Part(scene, wheel.GetTransform(), "Rim", rim, l.chrome, Vector3::zero);
    // Spokes: thin rods through the hub, crossing in pairs.
    for (int k = 0; k < 8; ++k) {
        const float a = 180.0f * static_cast<float>(k) / 8.0f;
        Part(scene, wheel.GetTransform(), "Spoke", Mesh::Primitive(engine::PrimitiveType::Cube),
             l.chrome, {k % 2 == 0 ? 0.015f : -0.015f, 0.0f, 0.0f},
             Quaternion::Euler(a, 0.0f, 0.0f), {0.006f, 2.0f * (WHEEL_RADIUS - 0.11f), 0.006f});
    }
    Part(scene, wheel.GetTransform(), "Hub", Mesh::Primitive(engine::PrimitiveType::Cylinder),
         l.metal, Vector3::zero, Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.08f, 0.06f, 0.08f});
    return wheel;
}

// Light damping: the suspension's damper acts on the travel speed of the last step, and a bike's
// low pitch inertia makes a stiffer damper ring from step to step.
engine::WheelCollider& AddWheelCollider(SceneObject& o, int spring) {
    auto& wheel = o.AddComponent<engine::WheelCollider>();
    wheel.SetRadius(WHEEL_RADIUS);
    wheel.SetSuspensionDistance(SUSPENSION_TRAVEL);
    wheel.SetMass(25.0f);
    wheel.SetSuspensionSpring({static_cast<float>(spring), 1800.0f, 0.5f});
    wheel.SetForwardFriction({0.4f, 1.2f, 0.8f, 0.8f, 1.0f});
    wheel.SetSidewaysFriction({0.25f, 1.2f, 0.6f, 0.7f, 1.0f});
    return wheel;
}

SceneObject& BuildMotorbike(engine::Scene& scene, const BikeClips& clips) {
    const Looks& l = BikeLooks();
    const auto cube = Mesh::Primitive(engine::PrimitiveType::Cube);
    const auto cylinder = Mesh::Primitive(engine::PrimitiveType::Cylinder);
    const auto sphere = Mesh::Primitive(engine::PrimitiveType::Sphere);

    SceneObject& bike = scene.CreateObject("Motorbike");
    engine::Transform& root = bike.GetTransform();
    auto& body = bike.AddComponent<engine::RigidBody>();
    body.SetMass(
        400.0f);  // bike and rider; the front-brake limit of the marker is mass / 1100 + 0.2
    body.SetMaxAngularVelocity(20.0f);
    // Bike and rider, kg m^2 about pitch, yaw and roll. The hull box alone would give a third of
    // the pitch inertia, and the stiff suspension would then set the bike bobbing.
    body.SetInertiaTensor({115.0f, 100.0f, 43.0f});
    // The hull that meets the ground in a crash; clear of the wheels' rays (|z| < 0.45).
    auto& hull = bike.AddComponent<engine::BoxCollider>();
    hull.SetSize({0.34f, 0.5f, 0.9f});
    hull.SetCenter({0.0f, 0.18f, 0.0f});

    // Frame and bodywork.
    Bar(scene, root, "Frame Spine", {0.0f, 0.64f, 0.68f}, {0.0f, 0.42f, -0.2f}, 0.06f, l.frame);
    Bar(scene, root, "Frame Down Tube", {0.0f, 0.6f, 0.7f}, {0.0f, 0.02f, 0.25f}, 0.05f, l.frame);
    Bar(scene, root, "Frame Cradle", {0.0f, 0.02f, 0.25f}, {0.0f, 0.04f, -0.18f}, 0.05f, l.frame);
    Bar(scene, root, "Frame Seat Rail L", {0.09f, 0.45f, -0.15f}, {0.09f, 0.52f, -0.62f}, 0.03f,
        l.frame);
    Bar(scene, root, "Frame Seat Rail R", {-0.09f, 0.45f, -0.15f}, {-0.09f, 0.52f, -0.62f}, 0.03f,
        l.frame);
    Bar(scene, root, "Frame Rear Strut", {0.0f, 0.08f, -0.15f}, {0.0f, 0.47f, -0.35f}, 0.04f,
        l.frame);
    Part(scene, root, "Tank", sphere, l.paint, {0.0f, 0.66f, 0.35f},
         Quaternion::Euler(-8.0f, 0.0f, 0.0f), {0.3f, 0.22f, 0.5f});
    Part(scene, root, "Seat", cube, l.leather, {0.0f, 0.57f, -0.3f},
         Quaternion::Euler(-4.0f, 0.0f, 0.0f), {0.24f, 0.07f, 0.55f});
    Part(scene, root, "Tail", cube, l.paint, {0.0f, 0.56f, -0.7f},
         Quaternion::Euler(-12.0f, 0.0f, 0.0f), {0.2f, 0.08f, 0.2f});
    Part(scene, root, "Number Plate", cube, l.chrome, {0.0f, 0.45f, -0.82f},
         Quaternion::Euler(20.0f, 0.0f, 0.0f), {0.16f, 0.1f, 0.01f});
    SceneObject& engineBlock = Part(scene, root, "Engine", cube, l.metal, {0.0f, 0.17f, 0.05f},
                                    Quaternion::identity, {0.26f, 0.3f, 0.34f});
    for (int k = 0; k < 4; ++k)
        Part(scene, engineBlock.GetTransform(), "Fin", cube, l.dark,
             {0.0f, 0.5f + 0.12f * static_cast<float>(k), 0.15f}, Quaternion::identity,
             {1.25f, 0.05f, 0.9f});
    Bar(scene, root, "Exhaust Pipe", {0.12f, 0.1f, 0.15f}, {0.17f, 0.05f, -0.35f}, 0.05f, l.chrome);
    Part(scene, root, "Silencer", cylinder, l.chrome, {0.19f, 0.14f, -0.58f},
         Quaternion::Euler(80.0f, 0.0f, 0.0f), {0.09f, 0.16f, 0.09f});
    Part(scene, root, "Headlight", sphere, l.chrome, {0.0f, 0.64f, 0.86f}, Quaternion::identity,
         {0.16f, 0.16f, 0.1f});
    Part(scene, root, "Front Mudguard", cube, l.paint, {0.0f, 0.27f, 0.88f},
         Quaternion::Euler(-8.0f, 0.0f, 0.0f), {0.12f, 0.02f, 0.4f});

    // Front wheel, named as the controller looks for it. First child: the visible wheel; then the
    // sliding lower fork (its local y follows the wheel).
    SceneObject& front = scene.CreateObject("coll_front_wheel");
    front.GetTransform().SetParent(&root, false);
    front.GetTransform().SetLocalPosition({0.0f, 0.0f, AXLE_Z});
    auto& frontWheel = AddWheelCollider(front, 24000);
    SceneObject& frontMesh = Wheel(scene, front.GetTransform(), "Front Wheel");
    SceneObject& forkLower = Group(scene, front.GetTransform(), "Fork Lower",
                                   {0.0f, -SUSPENSION_TRAVEL * 0.5f - 0.15f, 0.0f});
    for (float x : {0.1f, -0.1f})
        Part(scene, forkLower.GetTransform(), "Slider", cylinder, l.chrome, {x, 0.33f, -0.01f},
             Quaternion::Euler(-20.0f, 0.0f, 0.0f), {0.05f, 0.17f, 0.05f});

    // Rear wheel and swing arm (pivot ahead of and above the axle, 18 degrees down at rest).
    SceneObject& rear = scene.CreateObject("coll_rear_wheel");
    rear.GetTransform().SetParent(&root, false);
    rear.GetTransform().SetLocalPosition({0.0f, 0.0f, -AXLE_Z});
    auto& rearWheel = AddWheelCollider(rear, 24000);
    SceneObject& rearMesh = Wheel(scene, rear.GetTransform(), "Rear Wheel");
    const float restAngle = 18.0f * engine::Mathf::Deg2Rad;
    SceneObject& swingArm =
        Group(scene, root, "Swing Arm",
              {0.0f, -SUSPENSION_TRAVEL * 0.5f + SWING_ARM_LENGTH * std::sin(restAngle),
               -AXLE_Z + SWING_ARM_LENGTH * std::cos(restAngle)});
    swingArm.GetTransform().SetLocalEulerAngles({-18.0f, 0.0f, 0.0f});
    for (float x : {0.1f, -0.1f})
        Part(scene, swingArm.GetTransform(), "Arm", cube, l.frame,
             {x, 0.0f, -SWING_ARM_LENGTH * 0.5f}, Quaternion::identity,
             {0.035f, 0.06f, SWING_ARM_LENGTH});
    Part(scene, swingArm.GetTransform(), "Shock", cylinder, l.paint, {0.0f, 0.14f, -0.15f},
         Quaternion::Euler(30.0f, 0.0f, 0.0f), {0.05f, 0.13f, 0.05f});

    // Handlebar with the upper fork tubes; turned by the steering.
    SceneObject& bar = Group(scene, root, "Handlebar", {0.0f, 0.74f, 0.74f});
    Part(scene, bar.GetTransform(), "Bar", cube, l.chrome, {0.0f, 0.06f, -0.04f},
         Quaternion::identity, {0.62f, 0.025f, 0.025f});
    for (float x : {0.3f, -0.3f})
        Part(scene, bar.GetTransform(), "Grip", cylinder, l.rubber, {x, 0.06f, -0.04f},
             Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.035f, 0.06f, 0.035f});
    for (float x : {0.1f, -0.1f})
        Bar(scene, bar.GetTransform(), "Fork Tube", {x, 0.04f, 0.0f}, {x, -0.42f, 0.16f}, 0.035f,
            l.dark);
    Part(scene, bar.GetTransform(), "Clocks", cylinder, l.dark, {0.0f, 0.1f, 0.02f},
         Quaternion::Euler(-60.0f, 0.0f, 0.0f), {0.1f, 0.02f, 0.1f});

    // Centre-of-mass marker (its local position becomes the body's centre of mass).
    SceneObject& com = Part(scene, root, "CoM", sphere, l.marker, {0.0f, NORMAL_COM, 0.0f},
                            Quaternion::identity, {0.07f, 0.07f, 0.07f});
    com.GetComponent<engine::MeshRenderer>()->castShadows = false;

    // Skid-mark decal template: inactive, copied by BikeSkid.
    static const std::shared_ptr<Mesh> markMesh = Mesh::CreatePlane(0.11f, 0.32f, 1, 1);
    SceneObject& decal = Group(scene, root, "Skid Mark", {0.0f, -0.4f, 0.0f});
    decal.AddComponent<SkidMarksDestr>();
    auto markMaterial = Material::Create("Skid Mark", Color(0.02f, 0.02f, 0.02f, 0.75f));
    markMaterial->blendMode = engine::BlendMode::Transparent;
    markMaterial->smoothness = 0.0f;
    SceneObject& mark =
        Part(scene, decal.GetTransform(), "Mark", markMesh, markMaterial, Vector3::zero);
    mark.GetComponent<engine::MeshRenderer>()->castShadows = false;
    decal.SetActive(false);

    // Sound: the engine's own source first (the idle loop plays on it).
    auto& engineSource = bike.AddComponent<engine::AudioSource>();
    engineSource.SetLoop(true);
    engineSource.SetPlayOnCreate(false);
    engineSource.SetSpatialBlend(0.0f);

    auto& controller = bike.AddComponent<BikeController>();
    controller.coll_frontWheel.Reset(&frontWheel);
    controller.coll_rearWheel.Reset(&rearWheel);
    controller.meshFrontWheel.Reset(&frontMesh);
    controller.meshRearWheel.Reset(&rearMesh);
    controller.CoM.Reset(&com.GetTransform());
    controller.normalCoM = NORMAL_COM;
    controller.CoMWhenCrahsed = 0.35f;
    controller.rearPendulumn.Reset(&swingArm.GetTransform());
    controller.steeringWheel.Reset(&bar.GetTransform());
    controller.suspensionFront_down.Reset(&forkLower.GetTransform());
    // Leaning past 65 degrees, or pitching past 70 degrees either way, is a crash.
    controller.crashAngle01 = 65.0f;
    controller.crashAngle02 = 295.0f;
    controller.crashAngle03 = 70.0f;
    controller.crashAngle04 = 290.0f;
    controller.frontBrakePower = 100.0f;  // x 30 at start
    controller.EngineTorque = 22.0f;      // x 20 at start
    controller.airRes = 0.6f;
    controller.MaxEngineRPM = 9000.0f;
    controller.EngineRedline = 8500.0f;
    controller.MinEngineRPM = 3500.0f;
    // Full steering turns at about 8 m/s^2 at any speed above 20 km/h (the bike leans near 40
    // degrees): atan(8 m/s^2 x wheelbase / v^2), with its slopes as tangents. Steering that is
    // allowed more than that at speed leans the bike into the crash band (2 g at 75 km/h on a
    // 4 degree lock).
    controller.wheelbarRestrictCurve =
        engine::AnimationCurve{engine::Keyframe(0.0f, 20.0f, 0.0f, 0.0f),
                               engine::Keyframe(20.0f, 20.0f, 0.0f, 0.0f),
                               engine::Keyframe(30.0f, 9.8f, -0.64f, -0.64f),
                               engine::Keyframe(40.0f, 5.55f, -0.276f, -0.276f),
                               engine::Keyframe(55.0f, 2.94f, -0.107f, -0.107f),
                               engine::Keyframe(75.0f, 1.58f, -0.042f, -0.042f),
                               engine::Keyframe(100.0f, 0.89f, -0.018f, -0.018f),
                               engine::Keyframe(130.0f, 0.53f, -0.008f, -0.008f),
                               engine::Keyframe(160.0f, 0.35f, 0.0f, 0.0f)};
    // Shift points at the redline: about 40, 60, 80, 97, 112 and 130 km/h.
    controller.GearRatio = {25.6f, 17.1f, 12.8f, 10.6f, 9.2f, 7.9f};

    auto& audio = bike.AddComponent<BikeAudio>();
    audio.engineStartSound = clips.start;
    audio.gearingSound = clips.gear;
    audio.IdleRPM = clips.idle;
    audio.highRPM = clips.high;
    audio.skid = clips.skid;
    auto& skid = bike.AddComponent<BikeSkid>();
    skid.skidMarkDecal.Reset(&decal.GetTransform());
    return bike;
}

SceneObject& BuildHelicopter(engine::Scene& scene) {
    static const auto body = Material::Create("Heli Body", Color(0.95f, 0.75f, 0.1f));
    static const auto glass = Material::Create("Heli Glass", Color(0.15f, 0.25f, 0.35f, 0.8f));
    static const auto dark = Material::Create("Heli Dark", Color(0.12f, 0.12f, 0.13f));
    static const auto blade = Material::Create("Heli Blade", Color(0.2f, 0.2f, 0.22f));
    glass->smoothness = 0.95f;
    body->smoothness = 0.7f;
    const auto cube = Mesh::Primitive(engine::PrimitiveType::Cube);
    const auto cylinder = Mesh::Primitive(engine::PrimitiveType::Cylinder);
    const auto sphere = Mesh::Primitive(engine::PrimitiveType::Sphere);

    SceneObject& heli = scene.CreateObject("Helicopter");
    engine::Transform& root = heli.GetTransform();
    auto& rb = heli.AddComponent<engine::RigidBody>();
    // Lift tops out at 15 N: at 1.5 kg full lift barely climbs, so the pad down brings it down.
    rb.SetMass(1.5f);
    rb.SetDrag(0.6f);
    rb.SetAngularDrag(2.5f);
    auto& hull = heli.AddComponent<engine::BoxCollider>();
    hull.SetSize({0.9f, 0.9f, 1.8f});
    hull.SetCenter({0.0f, 0.55f, 0.1f});

    Part(scene, root, "Cabin", sphere, body, {0.0f, 0.65f, 0.2f}, Quaternion::identity,
         {1.0f, 0.95f, 1.6f});
    Part(scene, root, "Canopy", sphere, glass, {0.0f, 0.75f, 0.55f}, Quaternion::identity,
         {0.85f, 0.7f, 0.9f});
    Bar(scene, root, "Tail Boom", {0.0f, 0.75f, -0.5f}, {0.0f, 0.95f, -2.4f}, 0.16f, body);
    Part(scene, root, "Fin", cube, body, {0.0f, 1.2f, -2.35f}, Quaternion::Euler(-25.0f, 0, 0),
         {0.04f, 0.55f, 0.3f});
    SceneObject& tailRotor = Group(scene, root, "Tail Rotor", {0.1f, 1.0f, -2.4f});
    Part(scene, tailRotor.GetTransform(), "Blade", cube, blade, Vector3::zero,
         Quaternion::Euler(0.0f, 0.0f, 30.0f), {0.02f, 0.6f, 0.06f});
    Part(scene, tailRotor.GetTransform(), "Blade", cube, blade, Vector3::zero,
         Quaternion::Euler(0.0f, 0.0f, 120.0f), {0.02f, 0.6f, 0.06f});
    for (float x : {0.45f, -0.45f}) {
        Bar(scene, root, "Skid", {x, 0.02f, 0.85f}, {x, 0.02f, -0.6f}, 0.05f, dark);
        Bar(scene, root, "Strut", {x, 0.02f, 0.45f}, {x * 0.6f, 0.35f, 0.4f}, 0.04f, dark);
        Bar(scene, root, "Strut", {x, 0.02f, -0.3f}, {x * 0.6f, 0.35f, -0.25f}, 0.04f, dark);
    }
    Part(scene, root, "Mast", cylinder, dark, {0.0f, 1.2f, 0.1f}, Quaternion::identity,
         {0.08f, 0.12f, 0.08f});
    // The main rotor lies in its local XY plane: HeliMovement sets its rotation to
    // Euler(-90, angle, 0), which lays that plane flat and spins it about the mast.
    SceneObject& rotor = Group(scene, root, "Main Rotor", {0.0f, 1.33f, 0.1f});
    rotor.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    Part(scene, rotor.GetTransform(), "Blade", cube, blade, Vector3::zero, Quaternion::identity,
         {3.6f, 0.14f, 0.02f});
    Part(scene, rotor.GetTransform(), "Blade", cube, blade, Vector3::zero, Quaternion::identity,
         {0.14f, 3.6f, 0.02f});
    Part(scene, rotor.GetTransform(), "Hub", cylinder, dark, Vector3::zero,
         Quaternion::Euler(90.0f, 0.0f, 0.0f), {0.16f, 0.05f, 0.16f});

    auto& flight = heli.AddComponent<HeliMovement>();
    flight.helix.Reset(&rotor.GetTransform());
    flight.limAngleX = 25.0f;
    flight.limitAngleZ = 25.0f;
    flight.rotSpeed = 0.6f;
    return heli;
}

SceneObject& BuildLandingPad(engine::Scene& scene) {
    static const auto concrete = Material::Create("Pad Concrete", Color(0.35f, 0.36f, 0.38f));
    static const auto paint = Material::Create("Pad Paint", Color(0.95f, 0.95f, 0.9f));
    static const std::shared_ptr<Mesh> ring = Torus("Pad Ring", 2.2f, 0.08f, 48, 6);
    SceneObject& pad = scene.CreateObject("LandingPad");
    pad.AddComponent<engine::BoxCollider>().SetSize({6.0f, 0.2f, 6.0f});
    Part(scene, pad.GetTransform(), "Slab", Mesh::Primitive(engine::PrimitiveType::Cylinder),
         concrete, Vector3::zero, Quaternion::identity, {6.0f, 0.1f, 6.0f});
    Part(scene, pad.GetTransform(), "Ring", ring, paint, {0.0f, 0.1f, 0.0f},
         Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.3f, 1.0f, 1.0f});
    // The H.
    const auto cube = Mesh::Primitive(engine::PrimitiveType::Cube);
    Part(scene, pad.GetTransform(), "H", cube, paint, {0.5f, 0.11f, 0.0f}, Quaternion::identity,
         {0.25f, 0.02f, 2.0f});
    Part(scene, pad.GetTransform(), "H", cube, paint, {-0.5f, 0.11f, 0.0f}, Quaternion::identity,
         {0.25f, 0.02f, 2.0f});
    Part(scene, pad.GetTransform(), "H", cube, paint, {0.0f, 0.11f, 0.0f}, Quaternion::identity,
         {1.0f, 0.02f, 0.25f});
    return pad;
}

SceneObject& BuildPadKnob(engine::Scene& scene) {
    static const auto knob = Material::Create("Pad Knob", Color(1.0f, 1.0f, 1.0f, 0.55f));
    knob->blendMode = engine::BlendMode::Transparent;
    knob->unlit = true;
    SceneObject& o = scene.CreateObject("PadKnob");
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.mesh = Mesh::Primitive(engine::PrimitiveType::Sphere);
    renderer.material = knob;
    renderer.castShadows = false;
    o.AddComponent<engine::SphereCollider>();
    return o;
}

void AddGenerator(engine::TypeRegistry& registry, const char* name,
                  SceneObject& (*build)(engine::Scene&)) {
    registry.AddGlobalAsset<engine::Template>(name, engine::Template::FromGenerator(name, build));
}

}  // namespace

void VehicleTemplates::Register(engine::TypeRegistry& registry) {
    AddGenerator(registry, "Helicopter", BuildHelicopter);
    AddGenerator(registry, "LandingPad", BuildLandingPad);
    AddGenerator(registry, "PadKnob", BuildPadKnob);
    if (const engine::AssetValue* high =
            registry.FindGlobalAsset("Sounds/Bike/EngineHigh", typeid(engine::AudioClip))) {
        const auto& clip = *std::static_pointer_cast<const engine::AudioClip>(high->asset);
        std::vector<float> samples = clip.Samples();
        for (float& s : samples)
            s *= HIGH_REVS_MIX;
        registry.AddGlobalAsset(
            "Sounds/Bike/EngineHighMix",
            std::const_pointer_cast<engine::AudioClip>(
                engine::AudioClip::Create("Sounds/Bike/EngineHighMix", std::move(samples),
                                          clip.Frequency(), clip.Channels())));
    }
    BikeClips clips;
    clips.start = FindClip(registry, "Sounds/Bike/EngineStart");
    clips.gear = FindClip(registry, "Sounds/Bike/GearChange");
    clips.idle = FindClip(registry, "Sounds/Bike/EngineIdle");
    clips.high = FindClip(registry, "Sounds/Bike/EngineHighMix");
    clips.skid = FindClip(registry, "Sounds/Bike/Skid");
    registry.AddGlobalAsset<engine::Template>(
        "Motorbike",
        engine::Template::FromGenerator("Motorbike", [clips](engine::Scene& scene) -> SceneObject& {
            return BuildMotorbike(scene, clips);
        }));
}
