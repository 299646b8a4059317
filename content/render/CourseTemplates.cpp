/*
 * Registers three simple solids as templates, each a generator that creates an object with a
 * built-in mesh and a matching collider. Nothing is created until a scene uses the template.
 */
#include "content/render/CourseTemplates.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace {

// The collider type and the mesh shape are chosen separately, so the caller must pair them. The
// generator keeps the name as a bare pointer, so it must outlive the registry, as a string literal
// does.
template <class ColliderT>
void AddPiece(engine::TypeRegistry& registry, const char* name, engine::PrimitiveType shape) {
    registry.AddGlobalAsset<engine::Template>(
        name, engine::Template::FromGenerator(
                  name, [name, shape](engine::Scene& scene) -> engine::SceneObject& {
                      engine::SceneObject& o = scene.CreateObject(name);
                      o.AddComponent<engine::MeshRenderer>().SetPrimitive(shape);
                      o.AddComponent<ColliderT>();
                      return o;
                  }));
}

}  // namespace

void CourseTemplates::Register(engine::TypeRegistry& registry) {
    // Default collider sizes match the built-in meshes: a unit box, a 0.5 m sphere, a capsule
    // of radius 0.5 and height 2 standing along Y.
    AddPiece<engine::BoxCollider>(registry, "Block", engine::PrimitiveType::Cube);
    AddPiece<engine::SphereCollider>(registry, "Ball", engine::PrimitiveType::Sphere);
    // The capsule's ends are round where the cylinder's are flat.
    AddPiece<engine::CapsuleCollider>(registry, "Pillar", engine::PrimitiveType::Cylinder);
}
