#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform (scale included).
class MeshRenderer : public Component {
public:
    // Null: nothing is drawn.
    std::shared_ptr<Mesh> mesh;
    // Null: the default material.
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;

    // Shorthand for `mesh = Mesh::Primitive(type)`.
    void SetPrimitive(PrimitiveType type) { mesh = Mesh::Primitive(type); }
    // The material used for drawing (never null).
    const Material& EffectiveMaterial() const {
        return material ? *material : *Material::Default();
    }
    // The mesh bounds turned into world space (an axis-aligned box around the turned box);
    // empty bounds at the object position without a mesh.
    Bounds WorldBounds() const;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<MeshRenderer>& type);
};

}  // namespace engine
