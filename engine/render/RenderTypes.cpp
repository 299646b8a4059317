/*
 * Tells the type registry about the rendering types, so that scene files and tools can reach them
 * by name. One function registers enums and plain records first, then shared assets, then
 * components, and finally a few ready-made meshes and a white texture. The strings are the names
 * used from outside: changing one breaks the data that uses it, while a C++ member can be renamed
 * freely if its string stays. Rect and PostProcessVolume list the same fields in their own
 * Describe() functions, so a change to those fields concerns both places.
 */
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
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/TransformInterpolation.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& reg) {
    // Enum values are paired with names, so data written by name does not depend on the numeric
    // order of the enumerators.
    reg.AddEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                       {"SolidColor", CameraClearFlags::SolidColor},
                                                       {"Depth", CameraClearFlags::Depth},
                                                       {"Nothing", CameraClearFlags::Nothing}});
    // RenderSystem::Gather() handles these two types separately: one Directional light becomes the
    // sun, and Point lights fill a list. A new type would need its own branch there to have an
    // effect.
    reg.AddEnum<LightType>("LightType",
                           {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    // Gathering distinguishes None from the rest, so Hard and Soft both reach the frame as shadows
    // being on.
    reg.AddEnum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // The sky's texture is passed to the backend in Texture mode alone; the other modes leave the
    // panorama null.
    reg.AddEnum<SkyMode>("SkyMode", {{"Gradient", SkyMode::Gradient},
                                     {"SolidColor", SkyMode::SolidColor},
                                     {"Texture", SkyMode::Texture}});
    reg.AddEnum<BlendMode>("BlendMode", {{"Opaque", BlendMode::Opaque},
                                         {"Transparent", BlendMode::Transparent},
                                         {"Additive", BlendMode::Additive}});
    reg.AddEnum<FilterMode>("FilterMode", {{"Point", FilterMode::Point},
                                           {"Bilinear", FilterMode::Bilinear},
                                           {"Trilinear", FilterMode::Trilinear}});
    reg.AddEnum<TextureWrapMode>("TextureWrapMode", {{"Repeat", TextureWrapMode::Repeat},
                                                     {"Clamp", TextureWrapMode::Clamp}});
    // GatherText() derives column and row from the numeric value by % 3 and / 3, so the
    // enumerators must stay numbered row by row, even though the names here could be listed in any
    // order.
    reg.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                           {"UpperCenter", TextAnchor::UpperCenter},
                                           {"UpperRight", TextAnchor::UpperRight},
                                           {"MiddleLeft", TextAnchor::MiddleLeft},
                                           {"MiddleCenter", TextAnchor::MiddleCenter},
                                           {"MiddleRight", TextAnchor::MiddleRight},
                                           {"LowerLeft", TextAnchor::LowerLeft},
                                           {"LowerCenter", TextAnchor::LowerCenter},
                                           {"LowerRight", TextAnchor::LowerRight}});
    // Alignment shifts lines against the widest one, while the anchor places the whole block; for
    // a single line the alignment makes no difference.
    reg.AddEnum<TextAlignment>("TextAlignment", {{"Left", TextAlignment::Left},
                                                 {"Center", TextAlignment::Center},
                                                 {"Right", TextAlignment::Right}});

    // A record is a plain value held inside another object, such as the camera's rect, and has no
    // asset name of its own.
    reg.AddRecord<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    // The intensity given here is not the final one: gathering clamps it to 0..1 and multiplies it
    // by the weight of the chosen volume.
    reg.AddRecord<VignetteSettings>("VignetteSettings")
        .Field("enabled", &VignetteSettings::enabled)
        .Field("intensity", &VignetteSettings::intensity)
        .Field("smoothness", &VignetteSettings::smoothness)
        .Field("roundness", &VignetteSettings::roundness)
        .Field("color", &VignetteSettings::color)
        .Field("center", &VignetteSettings::center);
    reg.AddRecord<ChromaticAberrationSettings>("ChromaticAberrationSettings")
        .Field("enabled", &ChromaticAberrationSettings::enabled)
        .Field("intensity", &ChromaticAberrationSettings::intensity)
        .Field("spectralLut", &ChromaticAberrationSettings::spectralLut);
    // tileSize is the size of one repeat in metres, so larger numbers stretch the texture; the
    // frame carries its inverse.
    reg.AddRecord<TerrainLayer>("TerrainLayer")
        .Field("diffuseTexture", &TerrainLayer::diffuseTexture)
        .Field("tileSize", &TerrainLayer::tileSize);

    // Textures are made in code or loaded from files and found by name; they have no fields a
    // scene sets.
    reg.AddAsset<Texture>("Texture")
        .Field("filterMode", &Texture::filterMode)
        .Field("wrapMode", &Texture::wrapMode);
    // Registered without fields: a mesh is referred to as a whole, for example by one of the
    // primitive names added at the end.
    reg.AddAsset<Mesh>("Mesh");
    reg.AddAsset<Material>("Material")
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("emissionColor", &Material::emissionColor)
        .Field("smoothness", &Material::smoothness)
        .Field("blendMode", &Material::blendMode)
        .Field("unlit", &Material::unlit)
        .Field("doubleSided", &Material::doubleSided);
    reg.AddAsset<PostProcessProfile>("PostProcessProfile")
        .Field("vignette", &PostProcessProfile::vignette)
        .Field("chromaticAberration", &PostProcessProfile::chromaticAberration);
    // The list may hold more than four layers, but gathering passes on the first four. The x and z
    // of size become the ground extent.
    reg.AddAsset<TerrainData>("TerrainData")
        .Field("size", &TerrainData::size)
        .Field("terrainLayers", &TerrainData::terrainLayers);

    // The field of view goes through its getter and setter, so its default is stated explicitly.
    // The culling mask is unsigned in C++ but exposed as int: the full mask 0xffffffff reads as
    // -1, hence that default, and casting -1 back restores all 32 bits. The aspect is likewise
    // read and written through functions, with ResetAspect offered as an operation beside it.
    reg.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::GetFieldOfView, &Camera::SetFieldOfView)
        .Default(60.0f)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Accessor<int>(
            "cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask); },
            [](Camera& c, int mask) { c.cullingMask = static_cast<unsigned>(mask); })
        .Default(-1)
        .Accessor<float>(
            "aspect", [](const Camera& c) { return c.Aspect(); },
            [](Camera& c, float a) { c.SetAspect(a); })
        .Method("ResetAspect", &Camera::ResetAspect);

    // Values are stored as given and limited during gathering: a negative intensity turns the sun
    // black and drops a point light. The range matters for point lights, the shadow settings for
    // the sun.
    reg.Add<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("shadowDistance", &Light::shadowDistance);

    // A renderer without a mesh, or with an empty one, is skipped during gathering.
    reg.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);

    // Has no receiveShadows field; terrain draws keep the frame's default, which is true.
    reg.Add<Terrain>("Terrain")
        .Field("terrainData", &Terrain::terrainData)
        .Field("castShadows", &Terrain::castShadows);

    // Methods are registered beside the fields, so playback can be controlled by name as well as
    // configured.
    reg.Add<ParticleSystem>("ParticleSystem")
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("blendMode", &ParticleSystem::blendMode)
        .Field("texture", &ParticleSystem::texture)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("IsPlaying", &ParticleSystem::IsPlaying)
        .Method("ParticleCount", &ParticleSystem::ParticleCount);

    // maxScreenHeight is a share of the screen's height per line of text, so 0.05 means a
    // twentieth; 0 switches the limit off. It and faceCamera need a main camera to take effect.
    reg.Add<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("faceCamera", &TextMesh::faceCamera)
        .Field("maxScreenHeight", &TextMesh::maxScreenHeight);

    // No fields: its presence makes the object drawn interpolated between physics steps.
    reg.Add<TransformInterpolation>("TransformInterpolation");

    // One sky is enough: gathering uses the first it finds, and built-in defaults when there is
    // none.
    reg.Add<Sky>("Sky")
        .Field("mode", &Sky::mode)
        .Field("topColor", &Sky::topColor)
        .Field("horizonColor", &Sky::horizonColor)
        .Field("bottomColor", &Sky::bottomColor)
        .Field("solidColor", &Sky::solidColor)
        .Field("texture", &Sky::texture)
        .Field("tint", &Sky::tint)
        .Field("ambientIntensity", &Sky::ambientIntensity)
        .Field("showSun", &Sky::showSun)
        .Field("fog", &Sky::fog)
        .Field("fogStart", &Sky::fogStart)
        .Field("fogEnd", &Sky::fogEnd);

    reg.Add<PostProcessVolume>("PostProcessVolume")
        .Field("profile", &PostProcessVolume::profile)
        .Field("priority", &PostProcessVolume::priority)
        .Field("weight", &PostProcessVolume::weight);

    // Lower sorting orders are drawn first and so end up underneath. An overlay with zero alpha is
    // left out of the frame.
    reg.Add<ScreenOverlay>("ScreenOverlay")
        .Field("color", &ScreenOverlay::color)
        .Field("texture", &ScreenOverlay::texture)
        .Field("sortingOrder", &ScreenOverlay::sortingOrder);

    // Kept as a table so that another primitive needs one more row; its string becomes the name of
    // the mesh.
    const std::pair<const char*, PrimitiveType> primitives[] = {
        {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad},
    };
    // The meshes are built at registration, so these names exist before a scene that refers to
    // them is read.
    for (const auto& [name, type] : primitives)
        reg.AddGlobalAsset<Mesh>(name, Mesh::Primitive(type));
    // The same texture that gathering puts in for terrain layers without one.
    reg.AddGlobalAsset<Texture>("White", Texture::White());
}

}  // namespace engine
