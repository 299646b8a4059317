/*
 * Assembles a complete humanoid on one root object: skeleton, animator, visuals, then the optional
 * physics, controller, ragdoll and health. The order is a chain of needs: the bones copy the
 * root's layer, the animator needs the bones, and the visuals, foot IK and ragdoll all look their
 * bones up through the animator. Activation is held back for the whole build, so components first
 * wake on a finished character. An option whose prerequisites are switched off is skipped
 * silently.
 */
#include "content/humanoid/HumanoidTemplate.h"

#include <map>
#include <tuple>

#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidRagdoll.h"
#include "content/humanoid/HumanoidSkeleton.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/body/AdaptiveRagdollSystem.h"
#include "game/body/CharacterHealth.h"
#include "game/character/CharacterGrabSystem.h"
#include "game/character/CharacterIKSystem.h"
#include "game/character/SimpleFootstepSystem.h"
#include "game/character/TPController.h"

namespace content {

namespace {

// Walks the primitives once, giving each bone that exists its built-in visual, the caller's hook,
// or both. The two maps live only for this call, so sharing is within one humanoid; afterwards the
// renderers hold the meshes and materials.
void AddVisuals(engine::Animator& animator, const HumanoidOptions& options) {
    // Meshes and materials shared between bones of the same shape, size and colour.
    std::map<std::tuple<int, float, float, float>, std::shared_ptr<engine::Mesh>> meshes;
    std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> materials;
    for (const BonePrimitive& p : HumanoidLook::Primitives()) {
        engine::Transform* bone = animator.GetBoneTransform(p.bone);
        if (!bone)
            continue;
        engine::SceneObject& boneObject = bone->GetSceneObject();
        if (options.visuals) {
            // Spheres all use the key (1, 1, 1) and so share one mesh, whatever their radii; boxes
            // and capsules are keyed by their real size.
            const bool unit = p.shape == PrimitiveShape::Sphere;
            // The lookup inserts a null pointer for a new key, and the reference lets the switch
            // below fill that map entry in place.
            auto& mesh = meshes[{static_cast<int>(p.shape), unit ? 1.0f : p.size.x,
                                 unit ? 1.0f : p.size.y, unit ? 1.0f : p.size.z}];
            if (!mesh) {
                switch (p.shape) {
                    case PrimitiveShape::Box:
                        mesh = engine::Mesh::CreateBox(p.size);
                        break;
                    case PrimitiveShape::Capsule:
                        mesh = engine::Mesh::CreateCapsule(p.size.x, p.size.y);
                        break;
                    case PrimitiveShape::Sphere:
                        // A unit sphere scaled to the radii below.
                        mesh = engine::Mesh::CreateSphere(1.0f);
                        break;
                }
            }
            auto& material = materials[{p.color.r, p.color.g, p.color.b}];
            if (!material)
                material = engine::Material::Create("Mannequin", p.color);
            engine::Scene* scene = boneObject.GetScene();
            const std::string name = boneObject.Name() + "_Visual";
            // A separate child carries the offset and scale, so a stretched sphere does not
            // distort the bone or the bones below it.
            engine::SceneObject& visual =
                scene ? scene->CreateObject(name) : engine::SceneObject::Create(name);
            visual.SetLayer(boneObject.Layer());
            visual.GetTransform().SetParent(&boneObject.GetTransform(), false);
            visual.GetTransform().SetLocalPosition(p.centre);
            // Only spheres are scaled, since the other meshes already have their size built in.
            // Scaling those as well would apply it twice.
            if (p.shape == PrimitiveShape::Sphere)
                visual.GetTransform().SetLocalScale(p.size);
            auto& renderer = visual.AddComponent<engine::MeshRenderer>();
            renderer.mesh = mesh;
            renderer.material = material;
        }
        // Outside the visuals test, so the hook also runs when the built-in look is off.
        if (options.addVisual)
            options.addVisual(boneObject, p);
    }
}

}  // namespace

engine::SceneObject& HumanoidTemplate::Build(const HumanoidOptions& options, engine::Scene* scene) {
    engine::World& world = engine::World::Current();
    if (!scene)
        scene = &world.Scenes().ActiveScene();
    // Everything is set before any OnCreate/OnEnable runs.
    world.DeferActivation(true);
    engine::SceneObject& root = scene->CreateObject(options.name);
    root.SetTag(options.tag);
    // Must come before the skeleton is built: bones take their layer from the root, and visuals
    // take theirs from the bones.
    root.SetLayer(options.layer);
    root.GetTransform().SetPositionAndRotation(options.position, options.rotation);
    HumanoidSkeleton::Build(root);

    auto& animator = root.AddComponent<engine::Animator>();
    // Has to follow the skeleton and come before the first bone lookup below.
    animator.Rebind();
    // Without a controller in the options, each call builds its own, clips included.
    animator.SetController(options.controller ? options.controller : HumanoidController::Build());

    AddVisuals(animator, options);
    if (options.physics)
        HumanoidRagdoll::AddCharacterBody(root, options.mass);
    if (options.physics && options.characterController)
        root.AddComponent<Tarnwick::Runtime::TPController>();
    if (options.physics && options.characterController) {
        // Character extras: feet planted by IK (soles on the ground: the IK target is the ankle),
        // footsteps by surface (the scene gives the surfaces), carrying layer-22 objects (the
        // scene gives the camera).
        auto& ik = root.AddComponent<Tarnwick::Runtime::CharacterIKSystem>();
        ik.SetLeftFoot(animator.GetBoneTransform(engine::HumanBodyBones::LeftFoot));
        ik.SetRightFoot(animator.GetBoneTransform(engine::HumanBodyBones::RightFoot));
        ik.SetFootOffset(HumanoidSkeleton::ANKLE_HEIGHT);
        auto& steps = root.AddComponent<engine::AudioSource>();
        steps.SetPlayOnCreate(false);
        root.AddComponent<Tarnwick::Runtime::SimpleFootstepSystem>();
        auto& grab = root.AddComponent<Tarnwick::Runtime::CharacterGrabSystem>();
        constexpr int GRABBABLE_LAYER = 22;  // "Grabbable Object"
        // The mask holds one bit per layer, so layer 22 is bit 22 and no other layer can be
        // grabbed.
        grab.SetMask(engine::LayerMask{1u << GRABBABLE_LAYER});
    }
    if (options.physics && options.ragdoll)
        HumanoidRagdoll::Build(animator, options.mass);
    // The body: switching into and out of the ragdoll, health with its impact bands and sounds.
    // The screen effects' profile and regeneration are set per scene.
    if (options.physics && options.ragdoll && options.characterController && options.body) {
        // A second source on the root, separate from the one added for the footsteps.
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<Tarnwick::Runtime::AdaptiveRagdollSystem>();
        auto& health = root.AddComponent<Tarnwick::Runtime::CharacterHealth>();
        health.SetFallDamagePropertiesRange(ImpactBands());
        health.SetHealthSoundEffects(options.healthSounds);
    }
    // Pairs with the call at the top. Any early return added between them would leave activation
    // deferred for the whole world.
    world.DeferActivation(false);
    return root;
}

std::vector<Tarnwick::Runtime::VelocityDamageProperties> HumanoidTemplate::ImpactBands() {
    // Each row is damage, lowest speed, highest speed: an impact at 12 m/s falls in the second
    // band and costs 35. The 1000 just stands for no practical upper limit.
    return {{10, 8.0f, 10.999f}, {35, 11.0f, 14.999f}, {100, 15.0f, 1000.0f}};
}

}  // namespace content
