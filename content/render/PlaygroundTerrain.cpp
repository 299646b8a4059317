#include "content/render/PlaygroundTerrain.h"

#include <cassert>
#include <cmath>
#include <iterator>

#include "content/render/ProceduralTextures.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

using engine::Mathf;

namespace {

// 0 below edge0, 1 above edge1, smooth between (edge0 > edge1 turns it round). Mathf::SmoothStep
// is an interpolation from `from` to `to` by t, not this.
float Edge(float edge0, float edge1, float x) {
    return Mathf::SmoothStep(0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
}

}  // namespace

std::shared_ptr<engine::TerrainData> PlaygroundTerrain::Build() {
    auto d = std::make_shared<engine::TerrainData>();
    d->size = {SIZE, MAX_HEIGHT, SIZE};
    constexpr int N = 129;
    d->SetHeightmapResolution(N);
    for (int z = 0; z < N; ++z) {
        for (int x = 0; x < N; ++x) {
            const float u = static_cast<float>(x) / (N - 1), v = static_cast<float>(z) / (N - 1);
            // Distance from the centre in 0 (middle) .. 1 (edge midpoints).
            const float dx = (u - 0.5f) * 2.0f, dz = (v - 0.5f) * 2.0f;
            const float r = std::sqrt(dx * dx + dz * dz);
            // Flat inside r = 0.45 (a 72 m meadow), rising smoothly to the rim.
            const float rim = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.45f, 1.0f, r));
            const float hills = Mathf::PerlinNoise(u * 9.0f + 3.1f, v * 9.0f + 7.7f);
            const float ripple = Mathf::PerlinNoise(u * 31.0f, v * 31.0f) - 0.5f;
            float h = rim * (0.35f + 0.65f * hills) + ripple * 0.01f * (0.2f + rim);
            d->SetHeight(x, z, Mathf::Clamp01(h * 0.9f + 0.02f));
        }
    }
    d->terrainLayers = {
        {ProceduralTextures::Grass(), {5.0f, 5.0f}},
        {ProceduralTextures::Sand(), {4.0f, 4.0f}},
        {ProceduralTextures::Rock(), {6.0f, 6.0f}},
    };
    constexpr int A = 128;
    d->SetAlphamapResolution(A, A);
    for (int y = 0; y < A; ++y) {
        for (int x = 0; x < A; ++x) {
            const float u = (x + 0.5f) / A, v = (y + 0.5f) / A;
            // Two sand paths crossing the meadow, wobbling a little.
            const float wobble = (Mathf::PerlinNoise(u * 6.0f, v * 6.0f) - 0.5f) * 0.04f;
            const float pathA = std::fabs(u - 0.42f + wobble);
            const float pathB = std::fabs(v - 0.36f - wobble);
            const float sand = 1.0f - Edge(0.012f, 0.03f, Mathf::Min(pathA, pathB));
            const engine::Vector3 n = d->GetInterpolatedNormal(u, v);
            const float rock = Edge(0.88f, 0.75f, n.y);
            const float grass = Mathf::Max(0.0f, 1.0f - sand - rock);
            d->SetAlphamap(x, y, 0, grass);
            d->SetAlphamap(x, y, 1, sand * (1.0f - rock));
            d->SetAlphamap(x, y, 2, rock);
        }
    }
    d->NormalizeAlphamaps();
    return d;
}

void PlaygroundTerrain::Register(engine::TypeRegistry& registry) {
    // Made when a scene first asks for the terrain: most scenes never do. The registry outlives
    // every load that looks its assets up.
    registry.AddLazyGlobalAsset<engine::TerrainData>(
        "PlaygroundTerrainData", [&registry]() -> std::shared_ptr<engine::TerrainData> {
            std::shared_ptr<engine::TerrainData> data = Build();
            // The layers paint with the very textures scenes name ("grass", "sand", "rock"), so
            // that a scene's footstep surfaces recognise them (textures are matched by identity).
            const char* layerTextures[] = {"grass", "sand", "rock"};
            for (std::size_t i = 0; i < data->terrainLayers.size() && i < std::size(layerTextures);
                 ++i) {
                if (const engine::AssetValue* texture =
                        registry.FindGlobalAsset(layerTextures[i], typeid(engine::Texture)))
                    data->terrainLayers[i].diffuseTexture =
                        std::static_pointer_cast<engine::Texture>(texture->asset);
            }
            return data;
        });
    auto generator = engine::Template::FromGenerator(
        "PlaygroundTerrain", [&registry](engine::Scene& scene) -> engine::SceneObject& {
            const engine::AssetValue* found =
                registry.FindGlobalAsset("PlaygroundTerrainData", typeid(engine::TerrainData));
            assert(found && found->asset);
            auto data = std::static_pointer_cast<engine::TerrainData>(found->asset);
            engine::SceneObject& o = scene.CreateObject("Terrain");
            o.SetTag("Terrain");
            // The meadow in the middle lies at 2% of the full height: put it at y = 0.
            o.GetTransform().SetPosition({-SIZE * 0.5f, -MAX_HEIGHT * 0.02f, -SIZE * 0.5f});
            o.AddComponent<engine::Terrain>().terrainData = data;
            auto& collider = o.AddComponent<engine::TerrainCollider>();
            const int n = data->HeightmapResolution();
            collider.SetHeights(n, n, data->Heights(), data->size);
            return o;
        });
    registry.AddGlobalAsset<engine::Template>("PlaygroundTerrain", generator);
}
