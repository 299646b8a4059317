#pragma once

namespace engine {
class TypeRegistry;
}

// Solid building pieces for hand-built levels, placed by scene files as templates and shaped by
// the object's scale:
//   "Block"  a 1 m cube with a box collider (walls, ramps, steps, crates)
//   "Ball"   a sphere 1 m across with a sphere collider
//   "Pillar" a cylinder 1 m across and 2 m tall with a capsule collider
// The scene sets the look through the MeshRenderer's fields ("material").
class CourseTemplates {
public:
    static void Register(engine::TypeRegistry& registry);
};
