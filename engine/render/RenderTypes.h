#pragma once

namespace engine {

class TypeRegistry;

// Registers the render components (Camera, Light, MeshRenderer, Terrain, ParticleSystem,
// TextMesh, Sky, PostProcessVolume, ScreenOverlay), their enums and records, the asset kinds
// (Material, Texture, Mesh, TerrainData, PostProcessProfile) and the built-in meshes as global
// assets ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad").
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
