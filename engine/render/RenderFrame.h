#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Rect.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"

namespace engine {

// Everything one frame draws, gathered from the scene by the RenderSystem and handed to a
// backend. Plain data with raw pointers that are valid only for the duration of the draw call;
// the vectors are reused frame after frame.
struct RenderFrame {
    struct View {
        Matrix4x4 view;
        Matrix4x4 projection;
        Vector3 position;
        Vector3 forward;
        Rect pixelRect;
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        Color background;
        unsigned cullingMask = 0xffffffffu;
        float nearClip = 0.3f;
        float farClip = 1000.0f;
        float fieldOfView = 60.0f;
        bool orthographic = false;
    };
    struct Draw {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        Matrix4x4 model;
        unsigned layerMask = 1u;  // 1 << object layer
        bool castShadows = true;
        bool receiveShadows = true;
        // Terrain draws: splat weights and up to four layers.
        const Texture* splat = nullptr;
        const Texture* layers[4] = {nullptr, nullptr, nullptr, nullptr};
        Vector2 layerTiling[4];  // repeats per metre
        Vector2 terrainSize;
        // Centre and radius of the world bounds (culling, sorting).
        Vector3 center;
        float radius = 0.0f;
    };
    struct PointLight {
        Vector3 position;
        Color color;  // already multiplied by intensity
        float range = 10.0f;
    };
    struct Sun {
        bool present = false;
        Vector3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels, unit
        Color color{1.0f, 0.96f, 0.9f, 1.0f};  // multiplied by intensity
        bool shadows = false;
        float shadowStrength = 1.0f;
        float shadowBias = 0.05f;
        float shadowDistance = 60.0f;
    };
    struct Billboard {
        Vector3 position;
        float size = 0.1f;
        Color32 color;
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::Additive;
        unsigned layerMask = 1u;
    };
    // A textured quad in world space (3D text glyphs).
    struct WorldQuad {
        Vector3 corners[4];  // lower-left, lower-right, upper-right, upper-left
        Vector2 uvMin, uvMax;
        Color32 color;
        unsigned layerMask = 1u;
    };
    struct Overlay {
        Color color;
        const Texture* texture = nullptr;
    };
    // Screen-space UI (canvases), drawn after post-processing and the overlays: triangles in
    // pixels with the origin at the lower left, in draw order, split into batches of one texture.
    struct UiVertex {
        float position[3];  // x, y in pixels; z unused (0)
        float uv[2];
        std::uint8_t color[4];
    };
    struct UiBatch {
        const Texture* texture = nullptr;  // null: plain colour
        std::uint32_t first = 0;           // first vertex
        std::uint32_t count = 0;           // vertices (a multiple of 3)
    };
    struct Environment {
        SkyMode mode = SkyMode::Gradient;
        Color top, horizon, bottom, solid;
        // Texture mode: the panorama (null: the gradient is drawn) and its tint.
        const Texture* panorama = nullptr;
        Color tint = Color::white;
        float ambientIntensity = 0.4f;
        bool showSun = true;
        bool fog = true;
        float fogStart = 80.0f, fogEnd = 400.0f;
    };

    int width = 1;
    int height = 1;
    std::vector<View> views;
    std::vector<Draw> draws;
    std::vector<PointLight> pointLights;
    Sun sun;
    Environment environment;
    std::vector<Billboard> billboards;
    std::vector<WorldQuad> textQuads;
    const Texture* fontAtlas = nullptr;
    std::vector<DebugDraw::Line> lines;
    std::vector<Overlay> overlays;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    // Applied to the whole picture (weights already folded into the intensities).
    VignetteSettings vignette;
    ChromaticAberrationSettings chromaticAberration;

    void Clear() {
        views.clear();
        draws.clear();
        pointLights.clear();
        sun = Sun();
        billboards.clear();
        textQuads.clear();
        fontAtlas = nullptr;
        lines.clear();
        overlays.clear();
        uiVertices.clear();
        uiBatches.clear();
        vignette = VignetteSettings();
        vignette.intensity = 0.0f;
        chromaticAberration.intensity = 0.0f;
        chromaticAberration.spectralLut = nullptr;
    }
};

// What the last frame cost the backend.
struct RenderStats {
    int views = 0;
    int drawCalls = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int billboards = 0;
    int textQuads = 0;
    int lines = 0;
    int overlays = 0;
    int uiBatches = 0;  // draw calls of the screen-space UI
    int uiVertices = 0;
    bool postProcessed = false;
    friend bool operator==(const RenderStats&, const RenderStats&) = default;
};

}  // namespace engine
