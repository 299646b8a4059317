#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Sky.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/TransformInterpolation.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& reg) {
    reg.AddEnum<CameraClearFlags>("CameraClearFlags");
    reg.AddEnum<LightType>("LightType");
    reg.AddEnum<LightShadows>("LightShadows");
    reg.AddEnum<SkyMode>("SkyMode");
    reg.AddEnum<BlendMode>("BlendMode");
    reg.AddEnum<FilterMode>("FilterMode");
    reg.AddEnum<TextureWrapMode>("TextureWrapMode");
    reg.AddEnum<TextAnchor>("TextAnchor");
    reg.AddEnum<TextAlignment>("TextAlignment");

    reg.AddRecord<Rect>("Rect");
    reg.AddRecord<VignetteSettings>("VignetteSettings");
    reg.AddRecord<ChromaticAberrationSettings>("ChromaticAberrationSettings");
    reg.AddRecord<TerrainLayer>("TerrainLayer");

    // Textures are made in code or loaded from files and found by name; they have no fields a
    // scene sets.
    reg.AddAsset<Texture>("Texture");
    reg.AddAsset<Mesh>("Mesh");
    reg.AddAsset<Material>("Material");
    reg.AddAsset<PostProcessProfile>("PostProcessProfile");
    reg.AddAsset<TerrainData>("TerrainData");

    reg.Add<Camera>("Camera");

    reg.Add<Light>("Light");

    reg.Add<MeshRenderer>("MeshRenderer");

    reg.Add<Terrain>("Terrain");

    reg.Add<ParticleSystem>("ParticleSystem");

    reg.Add<TextMesh>("TextMesh");

    // No fields: its presence makes the object drawn interpolated between physics steps.
    reg.Add<TransformInterpolation>("TransformInterpolation");

    reg.AddAsset<SkyMaterial>("SkyMaterial");
    reg.Add<Sky>("Sky");

    reg.Add<PostProcessVolume>("PostProcessVolume");

    reg.Add<ScreenOverlay>("ScreenOverlay");

    const std::pair<const char*, PrimitiveType> primitives[] = {
        {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad},
    };
    for (const auto& [name, type] : primitives)
        reg.AddGlobalAsset<Mesh>(name, Mesh::Primitive(type));
    reg.AddGlobalAsset<Texture>("White", Texture::White());
}

}  // namespace engine
