/*
 * Turns a TerrainData into a mesh and a splat texture, and answers height queries for world
 * positions. RenderMesh compares the data's address and version with those of the last build and
 * calls Rebuild on a mismatch; SplatTexture goes through RenderMesh first, so both results come
 * from the same build. The cached members are mutable, which lets these const getters refresh
 * them.
 */
#include "engine/render/Terrain.h"

#include "engine/scenefile/TypeRegistry.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

Vector3 Terrain::GetPosition() const {
    return GetTransform().Position();
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    if (!terrainData)
        return 0.0f;
    const Vector3 local = worldPosition - GetPosition();
    const Vector3& size = terrainData->size;
    // For a terrain at x = 10 with size.x = 100, world x = 35 gives u = 0.25. A size of zero
    // yields 0 instead of a division by zero.
    const float u = size.x > 0.0f ? local.x / size.x : 0.0f;
    const float v = size.z > 0.0f ? local.z / size.z : 0.0f;
    return terrainData->GetInterpolatedHeight(u, v);
}

Terrain* Terrain::ActiveTerrain() {
    if (!World::HasCurrent())
        return nullptr;
    return World::Current().FindObjectOfType<Terrain>();
}

void Terrain::Rebuild() const {
    // Recorded before the null check, so that cleared data also counts as built and later calls do
    // not rebuild again.
    builtFor_ = terrainData.get();
    builtVersion_ = terrainData ? terrainData->Version() : 0;
    if (!terrainData) {
        mesh_.reset();
        splat_.reset();
        return;
    }
    const TerrainData& d = *terrainData;
    const int n = d.HeightmapResolution();
    // The Mesh object is kept across rebuilds, so holders of the shared pointer see the new
    // geometry.
    if (!mesh_)
        mesh_ = std::make_shared<Mesh>("Terrain");
    Mesh& m = *mesh_;
    m.vertices.resize(static_cast<std::size_t>(n) * n);
    m.normals.resize(m.vertices.size());
    m.uv.resize(m.vertices.size());
    m.colors.clear();
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (n - 1);
            const std::size_t i = static_cast<std::size_t>(z) * n + x;
            m.vertices[i] = {u * d.size.x, d.GetHeight(x, z) * d.size.y, v * d.size.z};
            m.normals[i] = d.GetInterpolatedNormal(u, v);
            m.uv[i] = {u, v};
        }
    }
    m.triangles.clear();
    for (int z = 0; z + 1 < n; ++z) {
        // Each grid cell gives two triangles: 33 samples per side make 32 x 32 cells and 2048
        // triangles.
        for (int x = 0; x + 1 < n; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z * n + x);
            const std::uint32_t b = a + 1, c = a + 1 + static_cast<std::uint32_t>(n),
                                e = a + static_cast<std::uint32_t>(n);
            // Clockwise from above (+Y), so Cross(b - a, c - a) points up.
            m.triangles.insert(m.triangles.end(), {a, e, c, a, c, b});
        }
    }
    m.MarkChanged();

    // The first four layers' weights go into the RGBA channels of the splat texture.
    const int w = d.AlphamapWidth(), h = d.AlphamapHeight();
    Image image(w, h, Color32(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t c[4] = {0, 0, 0, 0};
            // Layers the map does not store read as 0. Adding 0.5 rounds to nearest: weight 0.5
            // gives 127.5 + 0.5 = 128.
            for (int l = 0; l < 4; ++l)
                c[l] = static_cast<std::uint8_t>(Mathf::Clamp01(d.GetAlphamap(x, y, l)) * 255.0f +
                                                 0.5f);
            // Textures sample the image's top row at v = 1; splat row 0 lies at z = 0 (v = 0).
            image.SetPixel(x, h - 1 - y, Color32(c[0], c[1], c[2], c[3]));
        }
    }
    // A new Texture is made only on the first build or when the splat size changes; otherwise the
    // existing object gets the new pixels.
    if (!splat_ || splat_->Width() != w || splat_->Height() != h) {
        splat_ = std::make_shared<Texture>("TerrainSplat", std::move(image));
        splat_->wrapMode = TextureWrapMode::Clamp;
        splat_->filterMode = FilterMode::Bilinear;
    } else {
        splat_->EditImage() = std::move(image);
        splat_->Apply();
    }
}

const std::shared_ptr<Mesh>& Terrain::RenderMesh() const {
    if (builtFor_ != terrainData.get() || (terrainData && builtVersion_ != terrainData->Version()))
        Rebuild();
    return mesh_;
}

const std::shared_ptr<Texture>& Terrain::SplatTexture() const {
    RenderMesh();
    return splat_;
}

void Terrain::Describe(TypeBuilder<Terrain>& type) {
    type.Setting("terrainData", &Terrain::terrainData);
    type.Setting("castShadows", &Terrain::castShadows);
}

}  // namespace engine
